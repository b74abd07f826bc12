#include "platform/EngineHost.h"
#include "platform/TerminalLines.h"

#include "ModuleLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace lanque {

EngineHost::EngineHost(QString modulePath, ServiceReach reach, RendererLimits renderers)
    : m_loader(std::move(modulePath))
    , m_options{std::move(reach), renderers} {}

EngineHost::~EngineHost() = default;

QString EngineHost::installedModulePath() {
    return ModuleLoader::besideTheProgram(built_in::EngineModuleFromExecutable);
}

void EngineHost::markStopped() {
    terminal::sayOnce(m_stopped, terminal::EngineStopped);
}

namespace {

// The engine announces itself as it loads and starts: that it was loaded from a
// plugin, that the sandbox is off, its graphics settings. None of it is for
// the user; every other message goes where it went before.
QtMessageHandler passOn = nullptr;

void quietEngineMessages(QtMsgType type, const QMessageLogContext &context,
                         const QString &message) {
    static const QStringList chatter{
        QStringLiteral("Qt WebEngine seems to be initialized from a plugin"),
        QStringLiteral("Sandboxing disabled by user"),
        QStringLiteral("No suitable graphics backend found"),
        QStringLiteral("Scenegraph already initialized"),
    };
    for (const QString &start : chatter) {
        if (message.startsWith(start))
            return;
    }
    if (passOn)
        passOn(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The engine's processes start through the program's quiet helper, which
// hands over to the real one with standard error on /dev/null. Without the
// quiet helper beside the module, they start as the engine would start them.
void startHelpersQuietly(const QString &helper, const QString &modulePath) {
    const QString quiet =
        QFileInfo(modulePath).dir().absoluteFilePath(QStringLiteral("lanque-engine-helper"));
    if (!QFileInfo(quiet).isExecutable())
        return;
    qputenv("LANQUE_ENGINE_HELPER", QFile::encodeName(helper));
    qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(quiet));
}

void quietenTheEngine() {
    passOn = qInstallMessageHandler(quietEngineMessages);
    // The settings dump, unless the user asked for it with QT_LOGGING_RULES.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

} // namespace

bool EngineHost::loadModule() {
    if (m_module || m_failed)
        return m_module != nullptr;
    static const bool quiet = (quietenTheEngine(), true);
    (void)quiet;
    // Without its helper the engine would end the program; one line says why instead.
    const bool helperGiven = qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH");
    const QString helper = helperGiven ? qEnvironmentVariable("QTWEBENGINEPROCESS_PATH")
                                       : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                                             QStringLiteral("/QtWebEngineProcess");
    if (!QFileInfo(helper).isExecutable()) {
        m_failed = true;
        terminal::say(helperGiven ? terminal::namedHelperMissing(helper)
                                  : terminal::helperMissing(helper));
        return false;
    }
    // The engine reads its helper's path once, as it first starts.
    static const bool quietHelpers = (startHelpersQuietly(helper, m_loader.path()), true);
    (void)quietHelpers;
    m_module = qobject_cast<EngineModule *>(m_loader.instance());
    if (!m_module) {
        m_failed = true;
        terminal::say(terminal::engineMissing(m_loader.problem()));
        return false;
    }
    return true;
}

EngineSession *EngineHost::session() {
    if (!m_session && loadModule())
        m_session = m_module->start(m_options);
    return m_session.get();
}

void EngineHost::prepare() {
    if (m_session || m_failed || std::exchange(m_preparing, true))
        return;
    const auto step = [this](auto next) { QTimer::singleShot(0, &m_steps, next); };
    step([this, step] {
        if (!loadModule())
            return;
        step([this, step] {
            if (session())
                step([this] { m_session->prepare(); });
        });
    });
}

} // namespace lanque

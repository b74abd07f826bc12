/*
 * Separate start-up steps that share no state. The environment and display steps need nothing but
 * environment variables, so they can run before the application object exists; the font and
 * translator steps need that object. What goes wrong is said through terminal::say, and only
 * refuseWithoutDisplay and a fatal Qt message bring an exit status.
 */
#include "app/StartUp.h"
#include "platform/TerminalLines.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace lanque {

bool runningAsRoot() {
    return geteuid() == 0;
}

void prepareEngineEnvironment(bool asRoot) {
    // Everything is drawn in software, the browser panes included. Without
    // this, starting the engine makes Qt's X11 layer bring up OpenGL, which
    // loads Mesa's software renderer: some 30 MiB for nothing shown.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (!asRoot)
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    terminal::say(terminal::SandboxOff);
}

void sayWhenNoChineseFont() {
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        terminal::say(terminal::NoChineseFont);
}

void quietenTheToolkit() {
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtCriticalMsg && type != QtFatalMsg)
            return;
        terminal::say(message.trimmed());
        if (type == QtFatalMsg) {
            std::fflush(stderr);
            // _Exit runs no exit handlers or static destructors and need not flush, hence the
            // fflush before it; returning instead would let Qt abort the program.
            std::_Exit(1);
        }
    });
}

std::optional<int> refuseWithoutDisplay() {
    // A variable set to nothing counts as not set.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return std::nullopt;
    terminal::say(terminal::NoDisplay);
    return 1;
}

void speakChineseInTheToolkit(QCoreApplication &application, QTranslator &translator) {
    if (translator.load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The application keeps only a pointer, so the translator must live as long as its texts
        // are wanted.
        application.installTranslator(&translator);
        return;
    }
    terminal::say(terminal::NoToolkitChinese);
}

} // namespace lanque

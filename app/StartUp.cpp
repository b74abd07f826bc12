/*
 * Holds the steps around program start that deal with the environment, the terminal and the
 * toolkit's texts. They are separate functions without shared state, which the caller runs at the
 * moments each one needs.
 */
#include "app/StartUp.h"
#include "desktop/GioLauncher.h"
#include "terminal/TerminalLines.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace lanque {

// Goes by the effective user, not the one who started the program.
bool runningAsRoot() {
    return geteuid() == 0;
}

void prepareStartEnvironment(bool asRoot) {
    keepGioFromStartingABus();
    if (asRoot)
        terminal::say(terminal::SandboxOff);
}

void sayWhenNoChineseFont() {
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        terminal::say(terminal::NoChineseFont);
}

void quietenTheToolkit() {
    // Leaves the toolkit's own message handler in place.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtCriticalMsg && type != QtFatalMsg)
            return;
        terminal::say(message.trimmed());
        if (type == QtFatalMsg) {
            // _Exit runs no destructors or exit handlers and need not flush streams, so the
            // message is flushed first.
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
}

std::optional<int> refuseWithoutDisplay() {
    // A variable set to an empty text counts as missing.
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
        // The application does not take ownership: the translator must live as long as its texts
        // are needed.
        application.installTranslator(&translator);
        return;
    }
    terminal::say(terminal::NoToolkitChinese);
}

} // namespace lanque

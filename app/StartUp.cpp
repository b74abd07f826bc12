#include "app/StartUp.h"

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
    std::fputs("lanque: running as root, so the browser sandbox is turned off\n", stderr);
}

void sayWhenNoChineseFont() {
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        std::fputs("lanque: no installed font has Chinese characters, so the window's words show "
                   "as boxes; install the package fonts-noto-cjk\n",
                   stderr);
}

void quietenTheToolkit() {
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtCriticalMsg && type != QtFatalMsg)
            return;
        std::fprintf(stderr, "lanque: %s\n", qPrintable(message.trimmed()));
        if (type == QtFatalMsg) {
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
}

std::optional<int> refuseWithoutDisplay() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return std::nullopt;
    std::fputs("lanque: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set): run the "
               "window under a virtual X server instead, with: xvfb-run -a lanque\n",
               stderr);
    return 1;
}

void speakChineseInTheToolkit(QCoreApplication &application, QTranslator &translator) {
    if (translator.load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&translator);
        return;
    }
    std::fputs("lanque: Qt's Chinese texts are missing, so some of its own words show in "
               "English; install the package qt6-translations-l10n\n",
               stderr);
}

} // namespace lanque

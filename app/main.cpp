#include "addresses/EndpointSettings.h"
#include "app/RealPlatform.h"
#include "app/StartUp.h"
#include "app/WindowWiring.h"
#include "app/frmCX.h"
#include "commandline/CommandLine.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

int main(int argc, char *argv[]) {
    if (const auto exitCode = lanque::answerCommandLine(argc, argv))
        return *exitCode;
    if (const auto exitCode = lanque::refuseWithoutDisplay())
        return *exitCode;
    lanque::quietenTheToolkit();
    lanque::prepareStartEnvironment(lanque::runningAsRoot());
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanque"));
    // Wayland's app id and the desktop entry's name: docks and task switchers
    // find the entry's name and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("cn.shizhu.lanque"));
    QTranslator toolkitTexts;
    lanque::speakChineseInTheToolkit(application, toolkitTexts);

    const lanque::EndpointSettings settings = lanque::EndpointSettings::builtIn();
    lanque::RealPlatform platform(QLocale::system(), settings);
    lanque::frmCX window;
    const lanque::WindowWiring wiring(window, settings, platform);
    window.show();
    QTimer::singleShot(0, &window, &lanque::sayWhenNoChineseFont);
    return QApplication::exec();
}

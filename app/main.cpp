#include "addresses/EndpointSettings.h"
#include "app/StartUp.h"
#include "app/frmCX.h"
#include "platform/RealPlatform.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    lanque::prepareEngineEnvironment(lanque::runningAsRoot());
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanque"));

    const lanque::EndpointSettings settings = lanque::EndpointSettings::builtIn();
    lanque::RealPlatform platform(QLocale::system(), settings.ServiceSites);
    lanque::frmCX window(settings, platform);
    window.show();
    return QApplication::exec();
}

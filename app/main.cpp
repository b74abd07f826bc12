#include "addresses/EndpointSettings.h"
#include "app/StartUp.h"
#include "app/frmCX.h"
#include "platform/RealPlatform.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    lanque::prepareEngineEnvironment(lanque::runningAsRoot());
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanque"));

    lanque::RealPlatform platform(QLocale::system());
    lanque::frmCX window(lanque::EndpointSettings::builtIn(), platform);
    window.show();
    return QApplication::exec();
}

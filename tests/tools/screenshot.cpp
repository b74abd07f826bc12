// Saves a picture of each of the three panels of the real window:
//   lanque_screenshot OUTPUT_DIR
#include "addresses/EndpointSettings.h"
#include "app/StartUp.h"
#include "app/frmCX.h"
#include "platform/RealPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>

int main(int argc, char *argv[]) {
    lanque::prepareEngineEnvironment(lanque::runningAsRoot());
    QApplication application(argc, argv);
    const QString outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(outputDir);

    const lanque::EndpointSettings settings = lanque::EndpointSettings::builtIn();
    lanque::RealPlatform platform(QLocale::system(), settings.ServiceSites);
    lanque::frmCX window(settings, platform);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    const struct {
        QAbstractButton *tab;
        const char *file;
    } panels[] = {{window.model().cmdQQ, "qq.png"},
                  {window.model().cmdWangwang, "wangwang.png"},
                  {window.model().cmdOther, "other.png"}};
    for (const auto &panel : panels) {
        panel.tab->click();
        QTest::qWait(100);
        const QString path = outputDir + QLatin1Char('/') + QString::fromLatin1(panel.file);
        if (!window.grab().save(path))
            return 1;
    }
    return 0;
}

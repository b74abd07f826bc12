// Saves a picture of each of the three panels of the real window, and of the
// QQ panel after a query that was answered and after one that failed:
//   lanque_screenshot OUTPUT_DIR
// The QQ service is a stand-in on 127.0.0.1 that answers with a status image.
#include "addresses/EndpointSettings.h"
#include "app/RealPlatform.h"
#include "app/StartUp.h"
#include "app/WindowWiring.h"
#include "app/frmCX.h"
#include "tests/support/LoopbackServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace {

// A status picture of the kind the QQ service answers with: a face and a word.
QByteArray statusImage() {
    QImage image(77, 22, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2e, 0x9b, 0xf0));
    painter.setPen(QColor(0x1c, 0x6f, 0xb5));
    // The half-pixel offset centres the one-pixel outline on whole pixels: from 0.5, a width of 76
    // ends at 76.5, inside the last of the 77 columns.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 76, 21), 4, 4);
    painter.setBrush(QColor(0xff, 0xd4, 0x2a));
    painter.drawEllipse(QRectF(4, 3, 16, 16));
    painter.setPen(Qt::white);
    painter.drawText(QRect(22, 0, 55, 22), Qt::AlignCenter, QStringLiteral("QQ在线"));
    // The painter has to let go of the image before it is encoded.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

int main(int argc, char *argv[]) {
    lanque::prepareStartEnvironment(lanque::runningAsRoot());
    QApplication application(argc, argv);
    const QString outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(outputDir);

    const QByteArray image = statusImage();
    lanque::test::LoopbackServer service(
        [&](const QByteArray &) { return lanque::test::LoopbackServer::image(image); });
    lanque::EndpointSettings settings = lanque::EndpointSettings::builtIn();
    settings.QqPresenceHost = service.host();
    settings.ServiceSites = {QStringLiteral("127.0.0.1")};
    lanque::RealPlatform platform(QLocale::system(), settings);
    lanque::frmCX window;
    const lanque::WindowWiring wiring(window, settings, platform);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const auto save = [&](const char *file) {
        QTest::qWait(300);
        return window.grab().save(outputDir + QLatin1Char('/') + QString::fromLatin1(file));
    };

    const struct {
        QAbstractButton *tab;
        const char *file;
    } panels[] = {{window.model().cmdQQ, "qq.png"},
                  {window.model().cmdWangwang, "wangwang.png"},
                  {window.model().cmdOther, "other.png"}};
    for (const auto &panel : panels) {
        panel.tab->click();
        if (!save(panel.file))
            return 1;
    }

    window.model().cmdQQ->click();
    window.model().cmdQchaxun->click();
    if (!QTest::qWaitFor([&] { return service.targets.size() == 1; }, 20000) ||
        !save("qq-answered.png"))
        return 1;
    service.close();
    window.model().cmbQQ->setEditText(QStringLiteral("987654321"));
    window.model().cmdQchaxun->click();
    auto *pane = window.findChild<QWidget *>(QStringLiteral("LQWBrowser"));
    const auto failed = [&] {
        const auto *notice = pane->findChild<QLabel *>(QStringLiteral("notice"));
        return notice && notice->isVisible() && notice->text() == u"无法连接QQ服务";
    };
    if (!QTest::qWaitFor(failed, 20000) || !save("qq-failed.png"))
        return 1;
    return 0;
}

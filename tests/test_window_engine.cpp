#include "app/frmCX.h"
#include "tests/support/EnginePlatform.h"
#include "tests/support/EngineProcesses.h"
#include "tests/support/EngineWindow.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pixels.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/StandardError.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowFixture.h"

#include <QGroupBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTimer>

using namespace lanque;
using test::LoopbackServer;

using test::EngineWindow;
using test::HugeBody;
using test::queryValue;
using test::rawValue;

// What this process alone holds of its own: the presence questions run here,
// and the engine's processes, coming and going, move no figure of it.
double ownAnonymousMiB() {
    return test::rollupKiB(int(getpid()), "Pss_Anon") / 1024.0;
}

// The longest the window's event loop went without a turn, since it was made.
class StallWatch {
public:
    StallWatch() {
        m_clock.start();
        QObject::connect(&m_tick, &QTimer::timeout, &m_tick,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_tick.start(10);
    }
    qint64 longestMs() const { return std::max(m_longest, m_clock.elapsed()); }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

class TestWindowEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wangwangPresence_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("onlineBadge");
        QTest::newRow("offline") << "offline-seller"
                                 << "旺旺不在线..." << false;
        QTest::newRow("online") << "seller"
                                << "旺旺在线..." << true;
        QTest::newRow("http 500 from the service") << "error"
                                                   << "查询失败..." << false;
        QTest::newRow("404 with a body on the image host") << "notfound"
                                                           << "查询失败..." << false;
        QTest::newRow("text/html on the image host") << "imagepage"
                                                     << "查询失败..." << false;
        QTest::newRow("a redirect to callto:") << "callto"
                                               << "查询失败..." << false;
        QTest::newRow("20 redirects") << "hops20"
                                      << "旺旺在线..." << true;
        QTest::newRow("21 redirects") << "hops21"
                                      << "查询失败..." << false;
        QTest::newRow("redirect loop") << "loop"
                                       << "查询失败..." << false;
        QTest::newRow("a body cut off inside the headers") << "cutheaders"
                                                           << "查询失败..." << false;
        QTest::newRow("a login page in the service's place") << "login"
                                                             << "查询失败..." << false;
        QTest::newRow("garbage served as an image") << "garbage"
                                                    << "查询失败..." << false;
        QTest::newRow("reply cut off after its first line") << "cut"
                                                            << "查询失败..." << false;
    }
    void wangwangPresence() {
        QFETCH(QString, account);
        QFETCH(QString, status);
        QFETCH(bool, onlineBadge);
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), account);
        w.c().cmdTchaxun->click();
        QCOMPARE(w.c().lblTStatus->text(), QStringLiteral("检查ing..."));
        QVERIFY(w.statusSettles(status));
        QCOMPARE(w.c().imgTshow->isVisible(), onlineBadge);
        QCOMPARE(w.c().imgThide->isVisible(), !onlineBadge);
        // Nothing went to the desktop, and the engine was not needed.
        QVERIFY(w.platform.shell.opened.isEmpty());
        QVERIFY(!w.platform.engine.isStarted());
        // And it stays so, past a later navigation of the pane.
        QSignalSpy reports(w.platform.hiddenPane, &BrowserPane::NavigateComplete2);
        w.c().cmdTliao->click();
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 20000);
        QCOMPARE(w.c().lblTStatus->text(), status);
    }

    // An engine that cannot start for want of its helper is said as one that
    // stopped, where the QQ chat would show; the terminal says why, once.
    void anEngineThatCannotStartIsSaidAsStopped() {
        EngineWindow w;
        QVERIFY(w.shown);
        QSignalSpy chats(w.platform.visiblePane, &BrowserPane::NavigateComplete2);
        qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
        const auto restore = qScopeGuard([] { qunsetenv("QTWEBENGINEPROCESS_PATH"); });
        const QByteArray said = test::standardErrorOf([&] {
            for (int click = 1; click <= 2; ++click) {
                w.c().cmdQliao->click();
                QTRY_COMPARE_WITH_TIMEOUT(chats.size(), click, 20000);
                QVERIFY(w.notice() && w.notice()->isVisible());
                QCOMPARE(w.notice()->text(), test::EngineStoppedText);
            }
        });
        QCOMPARE(said.count('\n'), 1);
        QVERIFY2(said.contains("/nonexistent/QtWebEngineProcess"), said.constData());
    }

    // A redirect off the service sites is not followed: not one byte reaches
    // the host it names, which does answer whoever asks it.
    void aRedirectOffTheSitesIsNotFollowed() {
        EngineWindow w;
        QVERIFY(w.shown);
        QNetworkAccessManager control;
        QNetworkReply *reached =
            control.get(QNetworkRequest(QUrl(w.outside.url(QStringLiteral("/control")))));
        QTRY_VERIFY_WITH_TIMEOUT(reached->isFinished(), 20000);
        QCOMPARE(reached->error(), QNetworkReply::NoError);
        QCOMPARE(w.outside.targets, QList<QByteArray>{"/control"});
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("outside"));
        QVERIFY(w.statusSettles(QStringLiteral("查询失败...")));
        QVERIFY(w.badgeIsOffline());
        QCOMPARE(w.outside.targets, QList<QByteArray>{"/control"});
        delete reached;
    }

    // A question is asked as the engine asks for a page, so that the service
    // answers it alike.
    void aQuestionIsSentAsThePanesAsk() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("offline-seller"));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺不在线...")));
        w.c().cmdTliao->click();
        QVERIFY(QTest::qWaitFor([&] { return w.server.heads.size() == 2; }, 20000));
        const auto header = [&](int request, const QByteArray &name) {
            for (const QByteArray &line : w.server.heads.at(request).split('\n')) {
                if (line.toLower().startsWith(name.toLower() + ':'))
                    return line.mid(name.size() + 1).trimmed();
            }
            return QByteArray();
        };
        for (const QByteArray name :
             {"User-Agent", "Accept", "Accept-Language", "Upgrade-Insecure-Requests"}) {
            QVERIFY2(!header(1, name).isEmpty(), name.constData());
            QCOMPARE(header(0, name), header(1, name));
        }
        QVERIFY(header(0, "Cookie").isEmpty());
    }

    // A service that gives no answer at all: the query fails at once, and no
    // badge says online.
    void aServiceThatGivesNoAnswerFails_data() {
        QTest::addColumn<QByteArray>("redirectTo"); // empty: nothing listens on its port
        QTest::newRow("connection refused") << QByteArray();
        QTest::newRow("redirect to a local file")
            << QUrl::fromLocalFile(QCoreApplication::applicationFilePath()).toEncoded();
    }
    void aServiceThatGivesNoAnswerFails() {
        QFETCH(QByteArray, redirectTo);
        LoopbackServer redirecting(
            [&](const QByteArray &) { return LoopbackServer::redirect(redirectTo); });
        const QString host = redirectTo.isEmpty()
                                 ? QStringLiteral("127.0.0.1:%1").arg(LoopbackServer::closedPort())
                                 : redirecting.host();
        EngineWindow w({.wangwangHost = host});
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), QStringLiteral("seller"));
        w.c().cmdTchaxun->click();
        QVERIFY(w.statusSettles(QStringLiteral("查询失败...")));
        QVERIFY(!w.c().imgTshow->isVisible());
        QVERIFY(w.c().imgThide->isVisible());
    }

    void messagesChangeNothing() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), QStringLiteral("seller"));
        QSignalSpy completions(w.platform.hiddenPane, &BrowserPane::NavigateComplete2);
        w.c().cmdTliao->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.server.targets.contains("/msg.ww?v=2&uid=seller&s=1"), 20000);
        w.c().cmdAlichn->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            w.server.targets.contains("/msg.aw?v=2&amp;uid=seller&amp;site=cnalichn&amp;s=1"),
            20000);
        QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 2, 20000);
        QCOMPARE(w.c().lblTStatus->text(), QStringLiteral("准备ing..."));
        QVERIFY(w.c().imgThide->isVisible());
        QCOMPARE(w.c().cmbTaobao->count(), 0);
    }

    void accountReachesTheServiceAsTyped_data() {
        QTest::addColumn<QString>("account");
        QTest::newRow("blanks") << " two  blanks ";
        QTest::newRow("ampersand and equals") << "a&s=0&uid=b";
        QTest::newRow("chinese") << "淘宝 卖家";
        QTest::newRow("hash and percent") << "a#b%20c";
        QTest::newRow("astral") << "😀x";
    }
    void accountReachesTheServiceAsTyped() {
        QFETCH(QString, account);
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), account);
        w.c().cmdTchaxun->click();
        w.c().cmdTchaxun->click();
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
        const QByteArray query = w.server.targets.first();
        QVERIFY(query.startsWith("/online.ww?v=2&uid="));
        QVERIFY(query.endsWith("&s=1"));
        QCOMPARE(QStringDecoder("GB18030")(QByteArray::fromPercentEncoding(rawValue(query, "uid"))),
                 account);
        QCOMPARE(test::WindowFixture::items(w.c().cmbTaobao), QStringList(2, account));
    }

    void qqPresenceImageIsShown() {
        EngineWindow w;
        QVERIFY(w.shown);
        const QImage blank = w.paneOnTheWindow();
        w.c().cmdQchaxun->click();
        QWidget *pane = w.pane();
        // The served 77 x 22 image, at its own size, at the pane's top left
        // like a picture on the window; around it, the frame as it looked
        // before anything was loaded.
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(pane, Qt::green), QRect(0, 0, 77, 22), 20000);
        QCOMPARE(w.server.targets.first(),
                 QByteArray("/pa?p=2:") + w.settings.DefaultQqNumber.toLatin1() + ":41");
        QCOMPARE(pane->size(), QSize(121, 59));
        const QImage shown = w.paneOnTheWindow();
        const QRect image(0, 0, 77, 22);
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!image.contains(x, y) && shown.pixel(x, y) != blank.pixel(x, y))
                    QFAIL(qPrintable(
                        QStringLiteral("the pane differs from the frame at %1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(!w.notice() || w.notice()->isHidden());
        QVERIFY(!w.platform.engine.isStarted());
    }

    // The status picture is known by its bytes: whatever its label, and
    // whatever a redirect on its way said.
    void qqPresencePictureAsServed_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("after a redirect with a page of its own") << "301";
        QTest::newRow("labelled application/octet-stream") << "302";
        QTest::newRow("labelled text/plain") << "303";
        QTest::newRow("with no label") << "304";
    }
    void qqPresencePictureAsServed() {
        QFETCH(QString, number);
        EngineWindow w;
        QVERIFY(w.shown);
        test::WindowFixture::replaceText(w.c().cmbQQ, number);
        w.c().cmdQchaxun->click();
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green), QRect(0, 0, 77, 22), 20000);
        QVERIFY(!w.notice() || w.notice()->isHidden());
    }

    // What a person sees of the status picture lies inside its frame's
    // contents area, clear of the frame's caption and lines.
    void theStatusPictureLiesInsideItsFrame() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdQchaxun->click();
        QTRY_VERIFY_WITH_TIMEOUT(!test::areaOf(w.pane(), Qt::green).isEmpty(), 20000);
        auto *frame = w.window->findChild<QGroupBox *>(QStringLiteral("fraStatus"));
        QVERIFY(frame);
        const QRect contents = contentsAreaOf(frame);
        // In the frame's own pixels, as drawn at this scale.
        const QImage shown = frame->grab().toImage();
        const qreal scale = shown.devicePixelRatio();
        const QRect green = test::areaOf(frame, Qt::green);
        QVERIFY(!green.isEmpty());
        const QRect inside((QRectF(contents).topLeft() * scale).toPoint(),
                           (QSizeF(contents.size()) * scale).toSize());
        QVERIFY2(
            inside.contains(green),
            qPrintable(QStringLiteral("the picture at %1,%2 %3x%4, the contents at %5,%6 %7x%8")
                           .arg(green.x())
                           .arg(green.y())
                           .arg(green.width())
                           .arg(green.height())
                           .arg(inside.x())
                           .arg(inside.y())
                           .arg(inside.width())
                           .arg(inside.height())));
    }

    // An animated status picture plays its frames in place.
    void qqPresenceGifAnimates() {
        EngineWindow w;
        QVERIFY(w.shown);
        test::WindowFixture::replaceText(w.c().cmbQQ, QStringLiteral("777"));
        w.c().cmdQchaxun->click();
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green), QRect(0, 0, 77, 22), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::red), QRect(0, 0, 77, 22), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green), QRect(0, 0, 77, 22), 20000);
        // Playing it takes the program next to nothing: over four more frames.
        const double before = test::processSeconds();
        QElapsedTimer playing;
        playing.start();
        for (const QColor frame : {Qt::red, Qt::green, Qt::red, Qt::green})
            QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), frame), QRect(0, 0, 77, 22), 20000);
        const double busy = (test::processSeconds() - before) / (double(playing.elapsed()) / 1000);
        QVERIFY2(busy < 0.05, qPrintable(QString::number(busy)));
    }

    // Answers that are no status picture the pane shows say so; none costs
    // more than its first bytes or a picture's header.
    void qqPresenceThatIsNoPicture_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("notice");
        const QString noPicture = QStringLiteral("QQ服务未返回状态图片");
        QTest::newRow("a picture with an http error") << "404" << noPicture;
        QTest::newRow("a login page") << "555" << noPicture;
        QTest::newRow("a 200 MB picture") << "666" << noPicture;
        QTest::newRow("a png bomb") << "888" << noPicture;
        // Ends as its inflated bytes pass the limit, not at the time limit.
        QTest::newRow("a gzip body inflating to 1 GiB") << "305" << noPicture;
        QTest::newRow("a frame far larger than its picture") << "306" << noPicture;
        QTest::newRow("frames that would keep a core busy") << "307" << noPicture;
        QTest::newRow("codes that make 3839 times the frame's pixels") << "308" << noPicture;
        QTest::newRow("codes that make one pixel more than the frame") << "309" << noPicture;
        QTest::newRow("a progressive picture of 1000 scans") << "311" << noPicture;
        QTest::newRow("a progressive picture of 65 scans") << "312" << noPicture;
        QTest::newRow("a 16-bit picture of 2000 x 2000") << "314" << noPicture;
        QTest::newRow("a picture of 321 x 320") << "317" << noPicture;
        QTest::newRow("296 frames of 77 x 22") << "319" << noPicture;
        QTest::newRow("a picture padded past what is read") << "321" << noPicture;
    }

    // A picture's frames are given back once it leaves the pane: big
    // animated answers one after another leave the window where it was.
    void picturesAreGivenBack() {
        EngineWindow w;
        QVERIFY(w.shown);
        const auto showAndLeave = [&w](const QString &number) {
            test::WindowFixture::replaceText(w.c().cmbQQ, number);
            w.c().cmdQchaxun->click();
            if (!QTest::qWaitFor([&w] { return w.picture() && w.picture()->isVisible(); }, 20000))
                return false;
            // A page that is no picture takes its place.
            test::WindowFixture::replaceText(w.c().cmbQQ, QStringLiteral("555"));
            w.c().cmdQchaxun->click();
            return QTest::qWaitFor(
                [&w] { return !w.picture() && w.notice() && w.notice()->text() != u"查询中..."; },
                20000);
        };
        QVERIFY(showAndLeave(QStringLiteral("322"))); // the network is set up from here on
        QVERIFY(showAndLeave(QStringLiteral("323")));
        QTest::qWait(200); // the allocator is told off the window's thread
        const double before = ownAnonymousMiB();
        for (int round = 0; round < 4; ++round) {
            QVERIFY(showAndLeave(QStringLiteral("322")));
            QVERIFY(showAndLeave(QStringLiteral("323")));
        }
        QTest::qWait(200);
        const double growth = ownAnonymousMiB() - before;
        qInfo("eight pictures shown and gone: memory grew by %.1f MiB", growth);
        QVERIFY2(growth < 2, qPrintable(QStringLiteral("memory grew by %1 MiB").arg(growth)));
    }

    // Real status pictures still show, GIF and progressive JPEG alike.
    void qqPresencePicturesShow_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("codes that make the frame's pixels") << "310";
        QTest::newRow("a progressive JPEG") << "313";
        QTest::newRow("a progressive JPEG of 64 scans") << "315";
        QTest::newRow("a picture of 320 x 320") << "316";
        QTest::newRow("295 frames of 77 x 22") << "318";
        // Read whole, however many buffers it fills on its way.
        QTest::newRow("a picture padded to 980 KB") << "320";
    }
    void qqPresencePicturesShow() {
        QFETCH(QString, number);
        EngineWindow w;
        QVERIFY(w.shown);
        test::WindowFixture::replaceText(w.c().cmbQQ, number);
        w.c().cmdQchaxun->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.picture() && w.picture()->isVisible(), 20000);
        QVERIFY(!w.notice() || !w.notice()->isVisible());
    }

    // A picture that takes its decoder past the budget is given up.
    void aPictureDecodedTooLongIsGivenUp() {
        EngineWindow w(EngineWindow::Options{.wangwangHost = {},
                                             .timeLimit = NavigationTimeLimit,
                                             .idleLimit = PageIdleLimit,
                                             .desktop = nullptr,
                                             .pictureBudget = std::chrono::milliseconds(0)});
        QVERIFY(w.shown);
        w.c().cmdQchaxun->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            w.notice() && w.notice()->isVisible() && w.notice()->text() != u"查询中...", 20000);
        QCOMPARE(w.notice()->text(), QStringLiteral("QQ服务未返回状态图片"));
        // And stays so: the picture the decoder came to later is not shown.
        QTest::qWait(300);
        QVERIFY(!w.picture());
    }
    void qqPresenceThatIsNoPicture() {
        QFETCH(QString, number);
        QFETCH(QString, notice);
        (void)test::pngBomb(); // made before memory and stalls are measured
        (void)test::deepPng();
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdQchaxun->click(); // the network is set up from here on
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green).size(), QSize(77, 22), 20000);
        const double before = ownAnonymousMiB();
        test::WindowFixture::replaceText(w.c().cmbQQ, number);
        StallWatch stalls;
        w.c().cmdQchaxun->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            w.notice() && w.notice()->isVisible() && w.notice()->text() != u"查询中...", 20000);
        QCOMPARE(w.notice()->text(), notice);
        // The window answered all along, and goes on answering.
        QTest::qWait(500);
        QVERIFY2(stalls.longestMs() < 100, qPrintable(QString::number(stalls.longestMs())));
        QVERIFY(!w.picture());
        const double growth = ownAnonymousMiB() - before;
        QVERIFY2(growth < 8, qPrintable(QStringLiteral("memory grew by %1 MiB").arg(growth)));
        QVERIFY2(w.server.streamedBytes < 8 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 bytes sent").arg(w.server.streamedBytes)));
        if (number == u"666")
            QTRY_COMPARE_WITH_TIMEOUT(w.server.streamsClosed, 1, 20000);
    }

    // The pane never shows the engine's own error page, nor the last answer
    // while a new one is on its way.
    void qqPaneSaysWhatWentWrong_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("closedService");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("outOfTime");
        QTest::newRow("service unreachable") << "12345" << true << "无法连接QQ服务" << false;
        QTest::newRow("service silent, pending") << "999" << false << "查询中..." << false;
        QTest::newRow("service silent, out of time") << "999" << false << "QQ服务应答超时" << true;
    }
    void qqPaneSaysWhatWentWrong() {
        QFETCH(QString, number);
        QFETCH(bool, closedService);
        QFETCH(QString, notice);
        QFETCH(bool, outOfTime);
        EngineWindow w({.wangwangHost = {},
                        .presenceLimit = outOfTime
                                             ? test::ShortPresenceLimit
                                             : std::chrono::milliseconds(std::chrono::minutes(2))});
        QVERIFY(w.shown);
        // An answer first, so that there is an old one to hide.
        w.c().cmdQchaxun->click();
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green).size(), QSize(77, 22), 20000);
        test::WindowFixture::replaceText(w.c().cmbQQ, number);
        if (closedService)
            w.server.close(); // from now on, the connection is refused
        w.c().cmdQchaxun->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            w.notice() && w.notice()->isVisible() && w.notice()->text() == notice, 20000);
        // The whole pane is the notice, in the window's font: no old image, no scroll bar.
        QCOMPARE(w.notice()->geometry(), QRect(QPoint(0, 0), w.pane()->size()));
        QCOMPARE(w.notice()->font(), w.window->font());
        QVERIFY(test::areaOf(w.pane(), Qt::green).isEmpty());
        QVERIFY(w.notice()->sizeHint().width() <= w.pane()->width());
        // The next answer replaces it.
        test::WindowFixture::replaceText(w.c().cmbQQ, QStringLiteral("100000001"));
        if (!closedService) {
            w.c().cmdQchaxun->click();
            QTRY_VERIFY_WITH_TIMEOUT(w.notice()->isHidden(), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green).size(), QSize(77, 22),
                                      20000);
        }
    }

    void qqChatLeadsToTheQqClient() {
        EngineWindow w;
        QVERIFY(w.shown);
        test::WindowFixture::replaceText(w.c().cmbQQ, QStringLiteral("12345"));
        w.c().cmdQliao->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            w.platform.shell.opened,
            QStringList{QStringLiteral("tencent://message/?uin=12345&Site=maker.test&Menu=yes")},
            20000);
        QCOMPARE(w.server.targets.first(),
                 QByteArray("/msgrd?V=1&Uin=12345&Site=maker.test&Menu=yes"));
    }

    // A message or a messenger address while a query is on its way leaves
    // the query to its own answer: it has no page to share with them.
    void aQueryIsNotCutShortByAMessage_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("a wangwang message") << "cmdTliao";
        QTest::newRow("a trade message") << "cmdAlichn";
        QTest::newRow("an msn address") << "cmdMSN";
    }
    void aQueryIsNotCutShortByAMessage() {
        QFETCH(QString, button);
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("online-seller"));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
        w.query(QStringLiteral("offline-later"));
        QVERIFY(w.serviceAsked(QStringLiteral("offline-later")));
        if (button == u"cmdMSN") {
            w.c().cmdOther->click();
            QTest::keyClicks(w.c().txtOther, QStringLiteral("bob"));
        }
        w.window->findChild<QAbstractButton *>(button)->click();
        QVERIFY(w.statusSettles(QStringLiteral("旺旺不在线...")));
        QVERIFY(w.badgeIsOffline());
    }

    // A new query while one is pending shows 检查ing... and keeps the badge,
    // also once the pending one has been reported as cut short.
    void aNewQueryKeepsTheBadgeWhileOneIsPending() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("seller"));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
        QSignalSpy reports(w.platform.askers.at(1), &PresenceAsker::answered);
        w.query(QStringLiteral("slow"));
        QVERIFY(w.serviceAsked(QStringLiteral("slow")));
        w.query(QStringLiteral("silent"));
        QCOMPARE(w.c().lblTStatus->text(), QStringLiteral("检查ing..."));
        // The first pending query is reported cut short; it changes nothing.
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 20000);
        QCOMPARE(reports.first().at(1).value<ServiceReply>().outcome, Ended::CutShort);
        QCOMPARE(w.c().lblTStatus->text(), QStringLiteral("检查ing..."));
        QVERIFY(w.badgeIsOnline());
    }

    // A service that accepts the connection and never answers.
    void aSilentServiceRunsOutOfTime() {
        EngineWindow w({.wangwangHost = {}, .presenceLimit = test::ShortPresenceLimit});
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("silent"));
        QVERIFY(w.statusSettles(QStringLiteral("查询失败...")));
        QVERIFY(w.badgeIsOffline());
        // The next query works as ever.
        w.query(QStringLiteral("seller"));
        QCOMPARE(w.c().lblTStatus->text(), QStringLiteral("检查ing..."));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
    }

    void chineseAccountsReachTheServiceInGb18030() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("张三"));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
        w.c().cmdTliao->click();
        QTRY_COMPARE_WITH_TIMEOUT(w.server.targets.size(), 2, 20000);
        QCOMPARE(w.server.targets.at(0), QByteArray("/online.ww?v=2&uid=%D5%C5%C8%FD&s=1"));
        QCOMPARE(w.server.targets.at(1), QByteArray("/msg.ww?v=2&uid=%D5%C5%C8%FD&s=1"));
    }

    // An answer longer than any status picture is not read further: memory
    // stays where it was, and the connection goes.
    void aHugeAnswerIsReadOnlyAsFarAsNeeded() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("offline-seller")); // the network is set up from here on
        QVERIFY(w.statusSettles(QStringLiteral("旺旺不在线...")));
        const double before = ownAnonymousMiB();
        w.query(QStringLiteral("huge"));
        // Longer than any status picture: no answer of the service.
        QVERIFY(w.statusSettles(QStringLiteral("查询失败...")));
        QVERIFY2(w.imageServer.streamedBytes < HugeBody / 4,
                 qPrintable(QStringLiteral("%1 bytes sent before the answer")
                                .arg(w.imageServer.streamedBytes)));
        // Whatever was still on its way is dropped, not read: the pane lets go
        // of the connection.
        QTRY_COMPARE_WITH_TIMEOUT(w.imageServer.streamsClosed, 1, 20000);
        QVERIFY(w.imageServer.streamedBytes < HugeBody / 4);
        const double growth = ownAnonymousMiB() - before;
        qInfo("a %lld-byte answer: judged after %lld bytes, memory grew by %.1f MiB", HugeBody,
              qlonglong(w.imageServer.streamedBytes), growth);
        QVERIFY2(growth < 8, qPrintable(QStringLiteral("memory grew by %1 MiB").arg(growth)));
    }

    // A presence question needs no renderer: one that died leaves the
    // answers as they are. A message starts a new one.
    void aLostRendererLeavesPresenceAlone() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("seller"));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
        QSignalSpy reports(w.platform.hiddenPane, &BrowserPane::NavigateComplete2);
        w.c().cmdTliao->click(); // a message page: the engine is running from here on
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 20000);
        QVERIFY((reports.first().at(2).value<Ended>() == Ended::Loaded));
        QSignalSpy lost(w.platform.hiddenPane, &BrowserPane::contentLost);
        QVERIFY(test::killEngineHelpers(true) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 20000);
        w.query(QStringLiteral("offline-seller"));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺不在线...")));
        w.c().cmdTliao->click();
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 2, 20000);
        QVERIFY((reports.last().at(2).value<Ended>() == Ended::Loaded));
    }

    // The QQ pane does not sit silently blank when the renderer of its chat
    // page goes; a status picture is no page and stays.
    void aLostRendererIsSaidInTheQqPane() {
        EngineWindow w;
        QVERIFY(w.shown);
        QSignalSpy reports(w.platform.visiblePane, &BrowserPane::NavigateComplete2);
        QSignalSpy lost(w.platform.visiblePane, &BrowserPane::contentLost);
        const auto chat = [&] {
            test::WindowFixture::replaceText(w.c().cmbQQ, QStringLiteral("55555")); // no client
            const qsizetype before = reports.size();
            w.c().cmdQliao->click();
            return QTest::qWaitFor([&] { return reports.size() > before; }, 20000) &&
                   (reports.last().at(2).value<Ended>() == Ended::Loaded);
        };
        QVERIFY(chat());
        QTRY_VERIFY_WITH_TIMEOUT(!test::engineHelpers(true).isEmpty(), 20000);
        // The answer to a presence click ends the chat's page, and its renderer with it.
        w.c().cmdQchaxun->click();
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green).size(), QSize(77, 22), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::engineHelpers(true).isEmpty(), 20000);
        QVERIFY(!w.notice() || w.notice()->isHidden());
        QCOMPARE(lost.size(), 0);
        // The chat's page is what the pane shows: its loss is said.
        QVERIFY(chat());
        QVERIFY(test::killEngineHelpers(true) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(w.notice() && w.notice()->isVisible() &&
                                     w.notice()->text() == u"无法连接QQ服务",
                                 20000);
        w.c().cmdQchaxun->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.notice()->isHidden(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green).size(), QSize(77, 22), 20000);
    }

    // The engine is started by a chat or a message, never by a presence question.
    void onlyChatsAndMessagesStartTheEngine() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdQchaxun->click();
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green).size(), QSize(77, 22), 20000);
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("seller"));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
        QVERIFY(!w.platform.engine.isStarted());
        QVERIFY(test::engineHelpers(true).isEmpty());
        w.c().cmdTliao->click();
        QVERIFY(w.platform.engine.isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!test::engineHelpers(true).isEmpty(), 20000);
    }

    // An idle engine gives its pages back: their renderers exit, and the
    // next message works as ever.
    void anIdleEngineGivesItsPagesBack() {
        EngineWindow w({.wangwangHost = {}, .idleLimit = std::chrono::milliseconds(500)});
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), QStringLiteral("seller"));
        QSignalSpy reports(w.platform.hiddenPane, &BrowserPane::NavigateComplete2);
        w.c().cmdTliao->click();
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 20000);
        QVERIFY(!test::engineHelpers(true).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(test::engineHelpers(true).isEmpty(), 20000);
        w.c().cmdAlichn->click();
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 2, 20000);
        QVERIFY((reports.last().at(2).value<Ended>() == Ended::Loaded));
    }
};

#include "test_window_engine.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestWindowEngine>(argc, argv);
}

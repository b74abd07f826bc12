// The network floor: a plain HTTP client asking the stand-in for a presence
// address and following its redirects, as the browser pane must.
//   bench_floor HOST RUNS
// The hand-off floor: the stand-in's answer to a chat, then the desktop's open
// action alone, until the handler has written to RECORD. OPENER is xdg-open
// (the default, as the program once started it) or gio (GIO's own lookup and
// launch of the same handler). With HOST "-" no chat is asked: the MSN address
// for NUMBER goes straight to the opener.
//   bench_floor handoff HOST NUMBER RUNS RECORD [OPENER]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <gio/gio.h>

namespace {

void openWithXdgOpen(const QString &address) {
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({address});
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    opener.startDetached();
}

void openWithGio(const QString &address) {
    const QByteArray uri = address.toUtf8();
    char *scheme = g_uri_parse_scheme(uri.constData());
    GAppInfo *application = g_app_info_get_default_for_uri_scheme(scheme);
    g_free(scheme);
    if (!application)
        return;
    GList uris{.data = const_cast<char *>(uri.constData()), .next = nullptr, .prev = nullptr};
    g_app_info_launch_uris(application, &uris, nullptr, nullptr);
    g_object_unref(application);
}

int handOffFloor(int argc, char *argv[]) {
    const QString host = QString::fromLatin1(argv[2]);
    const QString number = QString::fromLatin1(argv[3]);
    const int runs = QByteArray(argv[4]).toInt();
    const QString record = QString::fromLocal8Bit(argv[5]);
    const bool gio = argc > 6 && QByteArray(argv[6]) == "gio";
    const auto open = gio ? &openWithGio : &openWithXdgOpen;
    const bool chat = host != u"-";
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    int done = 0;
    qint64 recorded = 0;
    QElapsedTimer clock;
    QTimer watch;
    std::function<void()> next = [&] {
        recorded = QFileInfo(record).size();
        clock.start();
        if (!chat) {
            open(QStringLiteral("msnim:add?contact=") + number);
            watch.start(1);
            return;
        }
        QNetworkReply *reply = network.get(QNetworkRequest(
            QUrl(QStringLiteral("http://%1/msgrd?V=1&Uin=%2&Site=www.shizhu.cn&Menu=yes")
                     .arg(host, number))));
        QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
            reply->readAll();
            reply->deleteLater();
            open(QStringLiteral("tencent://message/?uin=") + number);
            watch.start(1);
        });
    };
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QFileInfo(record).size() <= recorded)
            return;
        watch.stop();
        std::printf("floor_ms %.3f\n", clock.nsecsElapsed() / 1e6);
        std::fflush(stdout);
        if (++done >= runs)
            QCoreApplication::quit();
        else
            QTimer::singleShot(300, next);
    });
    next();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    if (argc > 5 && QByteArray(argv[1]) == "handoff")
        return handOffFloor(argc, argv);
    const QString host = QString::fromLatin1(argv[1]);
    const int runs = QByteArray(argv[2]).toInt();
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    int done = 0;
    QElapsedTimer clock;
    std::function<void()> next = [&] {
        QNetworkRequest request(QUrl(
            QStringLiteral("http://%1/online.ww?v=2&uid=seller%2&s=1").arg(host).arg(done % 2)));
        clock.start();
        QNetworkReply *reply = network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
            reply->readAll();
            std::printf("floor_ms %.3f\n", clock.nsecsElapsed() / 1e6);
            std::fflush(stdout);
            reply->deleteLater();
            if (++done >= runs)
                QCoreApplication::quit();
            else
                next();
        });
    };
    next();
    return QCoreApplication::exec();
}

// The network floor: a plain HTTP client asking the stand-in for a presence
// address and following its redirects, as the browser pane must.
//   bench_floor HOST RUNS
// The hand-off floor: the stand-in's answer to a chat, then the desktop's open
// action alone (xdg-open of the address, as the program starts it), until the
// handler has written to RECORD.
//   bench_floor handoff HOST NUMBER RUNS RECORD
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

int handOffFloor(char *argv[]) {
    const QString host = QString::fromLatin1(argv[2]);
    const QString number = QString::fromLatin1(argv[3]);
    const int runs = QByteArray(argv[4]).toInt();
    const QString record = QString::fromLocal8Bit(argv[5]);
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    int done = 0;
    qint64 recorded = 0;
    QElapsedTimer clock;
    QTimer watch;
    std::function<void()> next = [&] {
        recorded = QFileInfo(record).size();
        clock.start();
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(
            QStringLiteral("http://%1/msgrd?V=1&Uin=%2&Site=www.shizhu.cn&Menu=yes")
                .arg(host, number))));
        QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
            reply->readAll();
            reply->deleteLater();
            QProcess opener;
            opener.setProgram(QStringLiteral("xdg-open"));
            opener.setArguments({QStringLiteral("tencent://message/?uin=") + number});
            opener.setStandardOutputFile(QProcess::nullDevice());
            opener.setStandardErrorFile(QProcess::nullDevice());
            opener.startDetached();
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
        return handOffFloor(argv);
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

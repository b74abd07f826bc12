// The network floor: a plain HTTP client asking the stand-in for a presence
// address and following its redirects, as the browser pane must.
//   bench_floor HOST RUNS
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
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

// Baseline: the window with its two browser views made and loaded at start,
// as most programs with embedded panes would do it.
//   bench_naive start | idle | queries QQ_ADDRESS WANGWANG_ADDRESS
#include "bench/Probe.h"

#include <QApplication>
#include <QWebEngineView>

int main(int argc, char *argv[]) {
    // Chromium refuses to run as root with its sandbox on, and the variable must be set before the
    // engine starts.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt takes this attribute only before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("start");
    QWidget window;
    window.setWindowTitle(QStringLiteral("naive"));
    window.setFixedSize(365, 358);
    auto *visible = new QWebEngineView(&window);
    visible->setGeometry(104, 152, 121, 59);
    auto *hidden = new QWebEngineView(&window);
    // Its top, 424, lies below the window's height of 358, so this view is loaded but never seen.
    hidden->setGeometry(168, 424, 129, 105);
    visible->load(QUrl(QStringLiteral("about:blank")));
    hidden->load(QUrl(QStringLiteral("about:blank")));

    int finished = 0;
    // Counts finished loads, failed ones included. The second starts the two-second wait; the
    // exact match keeps a third from starting another.
    const auto settle = [&] {
        if (++finished == 2)
            QTimer::singleShot(
                2000, [] { lanque::bench::report("pss_mib", lanque::bench::treePssMiB()); });
    };
    lanque::bench::FirstPaint firstPaint(&window, [&] {
        // The report ends the process, so nothing below runs in this mode.
        if (mode == u"start")
            lanque::bench::report("painted", 0);
        if (mode == u"idle") {
            QTimer::singleShot(
                2000, [] { lanque::bench::report("pss_mib", lanque::bench::treePssMiB()); });
            return;
        }
        // Reached in any mode but start and idle, and needs both addresses. Connected before the
        // loads begin, so neither finish is missed.
        QObject::connect(visible, &QWebEngineView::loadFinished, settle);
        QObject::connect(hidden, &QWebEngineView::loadFinished, settle);
        visible->load(QUrl(QString::fromLocal8Bit(argv[2])));
        hidden->load(QUrl(QString::fromLocal8Bit(argv[3])));
    });
    window.show();
    return QApplication::exec();
}

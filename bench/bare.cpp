// Baseline: a plain Qt Widgets window of the program's size and nothing else.
//   bench_bare start | idle
#include "bench/Probe.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("start");
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(365, 358);
    lanque::bench::FirstPaint firstPaint(&window, [&] {
        if (mode == u"start")
            lanque::bench::report("painted", 0);
        QTimer::singleShot(2000,
                           [] { lanque::bench::report("pss_mib", lanque::bench::treePssMiB()); });
    });
    window.show();
    return QApplication::exec();
}

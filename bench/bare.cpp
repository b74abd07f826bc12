// Baseline: a plain Qt Widgets window of the program's size and nothing else.
//   bench_bare start | idle
//   bench_bare start-text | idle-text   the same with one line of Chinese text,
//                                       to show what text alone costs
#include "bench/Probe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("start");
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(365, 358);
    if (mode.endsWith(u"-text")) {
        auto *line = new QLabel(QStringLiteral("请输入查询的QQ帐号或QQ群号:"), &window);
        line->move(24, 40);
    }
    lanque::bench::FirstPaint firstPaint(&window, [&] {
        if (mode.startsWith(u"start"))
            lanque::bench::report("painted", 0);
        QTimer::singleShot(2000,
                           [] { lanque::bench::report("pss_mib", lanque::bench::treePssMiB()); });
    });
    window.show();
    return QApplication::exec();
}

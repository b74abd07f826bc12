// Baselines: a plain Qt Widgets window of the program's size.
//   bench_bare start-text | idle-text   the text floor: one Chinese caption in the
//                                       window's face and the bold title in its
//                                       own, what any window of Chinese captions costs
//   bench_bare start | idle             the same window without any text
#include "bench/Probe.h"
#include "resources/Fonts.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("start");
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(365, 358);
    if (mode.endsWith(u"-text")) {
        window.setFont(lanque::fonts::song(9));
        auto *line = new QLabel(QStringLiteral("请输入查询的QQ帐号或QQ群号:"), &window);
        line->move(24, 152);
        auto *title = new QLabel(QStringLiteral("蓝鹊在线聊天工具"), &window);
        QFont bold = lanque::fonts::hei(18);
        bold.setBold(true);
        title->setFont(bold);
        title->move(32, 16);
    }
    lanque::bench::FirstPaint firstPaint(&window, [&] {
        if (mode.startsWith(u"start"))
            lanque::bench::report("painted", 0);
        QTimer::singleShot(2000, [] { lanque::bench::reportMemory(); });
    });
    window.show();
    return QApplication::exec();
}

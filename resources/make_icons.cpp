// Writes the window icon at the hicolor theme's sizes:
//   lanque_icons OUTPUT_DIR  ->  OUTPUT_DIR/NxN/apps/lanque.png
#include "resources/Pictures.h"

#include <QDir>
#include <QGuiApplication>

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString output = QString::fromLocal8Bit(argv[1]);
    for (int size : lanque::pictures::IconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(output).arg(size);
        QDir().mkpath(dir);
        if (!lanque::pictures::windowIcon(size).save(dir + QStringLiteral("/lanque.png")))
            return 1;
    }
    return 0;
}

#include "resources/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace lanque::fonts {

namespace {

// The first installed family of `candidates`, looked up once: naming missing
// families to the font system makes it search its fallbacks for every text.
QString firstInstalled(const QStringList &candidates) {
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : candidates) {
        if (installed.contains(family))
            return family;
    }
    return candidates.first();
}

QFont sized(const QString &family, QFont::StyleHint hint, int points) {
    QFont font(family, points);
    font.setStyleHint(hint);
    return font;
}

} // namespace

QFont song(int points) {
    static const QString family =
        firstInstalled({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
    return sized(family, QFont::Serif, points);
}

QFont hei(int points) {
    static const QString family = firstInstalled(
        {QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC"),
         QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Micro Hei")});
    return sized(family, QFont::SansSerif, points);
}

} // namespace lanque::fonts

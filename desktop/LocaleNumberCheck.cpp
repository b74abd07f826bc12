#include "desktop/LocaleNumberCheck.h"

#include <algorithm>
#include <cmath>

namespace lanque {

LocaleNumberCheck::LocaleNumberCheck(QLocale systemLocale)
    : m_system(std::move(systemLocale))
    , m_c(QLocale::c()) {}

bool LocaleNumberCheck::isNumeric(const QString &text) const {
    // Digits alone are a number however many there are: a double overflows
    // past 308 of them.
    if (!text.isEmpty() &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true;
    for (const QLocale *locale : {&m_system, &m_c}) {
        bool ok = false;
        const double value = locale->toDouble(text, &ok);
        if (ok && std::isfinite(value))
            return true;
    }
    return false;
}

} // namespace lanque

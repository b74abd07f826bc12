#pragma once

#include "platform/DesktopServices.h"

#include <QLocale>

namespace lanque {

// A text is numeric when it is made of ASCII digits alone, or when the system
// locale or the C locale converts all of it to a finite number.
class LocaleNumberCheck final : public NumericTest {
public:
    explicit LocaleNumberCheck(QLocale systemLocale);
    bool isNumeric(const QString &text) const override;

private:
    QLocale m_system;
    QLocale m_c;
};

} // namespace lanque

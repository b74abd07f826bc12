/*
 * Repairs an input in place, dropping lone surrogates and the listed control characters, and so
 * accepts whatever remains, even nothing.
 */
#include "app/SendableText.h"

namespace lanque {

namespace {

bool isInvisibleControl(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QValidator::State SendableText::validate(QString &input, int &position) const {
    // Runs backwards, so a removal shifts only units already checked.
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        const QChar c = input.at(i);
        const bool pairedHigh =
            c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate();
        const bool pairedLow = c.isLowSurrogate() && i > 0 && input.at(i - 1).isHighSurrogate();
        if ((c.isSurrogate() && !pairedHigh && !pairedLow) || isInvisibleControl(c.unicode())) {
            input.remove(i, 1);
            // Keeps the cursor at its character: in "a", tab, "b", position 2 becomes 1.
            if (position > i)
                --position;
        }
    }
    return Acceptable;
}

} // namespace lanque

#include "rules/SendableText.h"

#include <algorithm>

namespace lanque {

namespace {

// The characters Unicode marks default-ignorable that are no format
// characters: the combining grapheme joiner, the Hangul and half-width
// fillers, Khmer's inherent vowels, the Mongolian free variation selectors,
// and the code points kept for more of them. The variation selectors
// (U+FE00-U+FE0F, U+E0100-U+E01EF) stay: a visible emoji needs them.
bool isIgnorableBesideFormat(char32_t c) {
    return c == 0x034f || c == 0x115f || c == 0x1160 || c == 0x17b4 || c == 0x17b5 ||
           (c >= 0x180b && c <= 0x180f) || c == 0x2065 || c == 0x3164 || c == 0xffa0 ||
           (c >= 0xfff0 && c <= 0xfff8) ||
           (c >= 0xe0000 && c <= 0xe0fff && !(c >= 0xe0100 && c <= 0xe01ef));
}

// What a box would hold without showing it: controls, the bidirectional
// controls, the line and paragraph separators, every format character
// (zero-width spaces and joiners, marks of direction, the byte order mark,
// the soft hyphen, tag characters) and the other default-ignorable ones.
bool isInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
           QChar::category(c) == QChar::Other_Format || isIgnorableBesideFormat(c);
}

} // namespace

void dropUnsendable(QString &input, int &position) {
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        const QChar c = input.at(i);
        const bool pairedLow = c.isLowSurrogate() && i > 0 && input.at(i - 1).isHighSurrogate();
        const bool pairedHigh =
            c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate();
        // A whole character outside the Basic Multilingual Plane is looked at
        // once, from its first half.
        if (pairedLow)
            continue;
        const qsizetype length = pairedHigh ? 2 : 1;
        const char32_t code =
            pairedHigh ? QChar::surrogateToUcs4(c, input.at(i + 1)) : char32_t(c.unicode());
        if ((c.isSurrogate() && !pairedHigh) || isInvisible(code)) {
            input.remove(i, length);
            if (position > i)
                position = int(std::max(i, qsizetype(position) - length));
        }
    }
}

QString sendable(QString text) {
    int position = 0;
    dropUnsendable(text, position);
    return text;
}

} // namespace lanque

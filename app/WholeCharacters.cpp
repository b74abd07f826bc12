/*
 * Walks back from the end and removes each surrogate without its partner; the answer is Acceptable
 * whatever was found, so an edit is repaired rather than refused.
 */
#include "app/WholeCharacters.h"

namespace lanque {

QValidator::State WholeCharacters::validate(QString &input, int &position) const {
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        const QChar c = input.at(i);
        const bool pairedHigh =
            c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate();
        const bool pairedLow = c.isLowSurrogate() && i > 0 && input.at(i - 1).isHighSurrogate();
        if (c.isSurrogate() && !pairedHigh && !pairedLow) {
            input.remove(i, 1);
            // Keeps the cursor beside the same character.
            if (position > i)
                --position;
        }
    }
    return Acceptable;
}

} // namespace lanque

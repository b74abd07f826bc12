/*
 * Passes the input through dropUnsendable and accepts the result, so no input is refused.
 */
#include "widgets/SendableText.h"

#include "rules/SendableText.h"

namespace lanque {

QValidator::State SendableText::validate(QString &input, int &position) const {
    dropUnsendable(input, position);
    return Acceptable;
}

} // namespace lanque

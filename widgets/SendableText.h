#pragma once

#include <QValidator>

namespace lanque {

// Keeps an input to what can be sent as it is shown, as typed or pasted
// (dropUnsendable). An input holds at most 32,767 UTF-16 units and cuts a
// longer paste there; no half character is left at the cut.
class SendableText final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};

} // namespace lanque

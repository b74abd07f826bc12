#pragma once

#include <QValidator>

namespace lanque {

// Keeps an input free of half characters. An input holds at most 32,767
// UTF-16 units and cuts a longer paste there; a cut inside a character outside
// the Basic Multilingual Plane (an emoji) would leave its first half, which no
// encoding can send, and the account would change on its way.
class WholeCharacters final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};

} // namespace lanque

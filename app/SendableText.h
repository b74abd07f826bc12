#pragma once

#include <QValidator>

namespace lanque {

// Keeps an input to what can be sent as it is shown.
//
// No half characters: an input holds at most 32,767 UTF-16 units and cuts a
// longer paste there; a cut inside a character outside the Basic Multilingual
// Plane (an emoji) would leave its first half, which no encoding can send, and
// the account would change on its way.
//
// No invisible controls: C0 and C1 controls, DEL and the bidirectional
// controls are dropped, as typed or pasted, so that a box never shows "bob
// xz evil.com" while it holds a tab, a line feed and a right-to-left override.
class SendableText final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};

} // namespace lanque

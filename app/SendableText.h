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
// Nothing invisible: C0 and C1 controls, DEL, the bidirectional controls, the
// line and paragraph separators and every format character (zero-width
// spaces, marks of direction, tag characters) are dropped, as typed or pasted,
// so that a box never shows "bob xz evil.com" while it holds a tab, a line
// feed and a right-to-left override, nor "bob@" with a zero-width space in it.
class SendableText final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};

} // namespace lanque

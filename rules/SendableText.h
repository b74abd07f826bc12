#pragma once

#include <QString>

namespace lanque {

// What can be sent as it is shown, kept of `input`; `position`, a cursor in
// it, moves with what is dropped before it.
//
// No half characters: a cut inside a character outside the Basic
// Multilingual Plane (an emoji) would leave its first half, which no encoding
// can send, and the account would change on its way.
//
// Nothing invisible: C0 and C1 controls, DEL, the bidirectional controls, the
// line and paragraph separators and every format character (zero-width
// spaces, marks of direction, tag characters) are dropped, so that a box
// never shows "bob xz evil.com" while it holds a tab, a line feed and a
// right-to-left override, nor "bob@" with a zero-width space in it.
void dropUnsendable(QString &input, int &position);

// `text` with what cannot be sent dropped.
QString sendable(QString text);

} // namespace lanque

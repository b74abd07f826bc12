#pragma once

#include "panels/WindowTexts.h"
#include "platform/DesktopServices.h"

#include <QString>

namespace lanque {

// What the window says of a hand-off the desktop could not make, for
// `target`; empty when the address was opened, or when it was refused as no
// address of the program's.
QString handOffProblem(const texts::HandOffTarget &target, const HandOff &answer);

} // namespace lanque

#pragma once

namespace lanque {

// Gives assistive technology the roles and names a user would expect where the
// toolkit's defaults fall short: the window is a frame, the banner and the badges pictures,
// and an editable combo box is named by its label rather than by what is typed
// into it. Installs once; later calls do nothing.
void installAccessibleRoles();

} // namespace lanque

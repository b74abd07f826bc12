#pragma once

namespace lanque::gate {

// Connections waiting for the gate to take them: room for a burst, another
// user's among them, so that the engine's own are not dropped and sent again
// a second later. The window listens on the engine's gate with it too.
inline constexpr int ListenBacklog = 1024;

} // namespace lanque::gate

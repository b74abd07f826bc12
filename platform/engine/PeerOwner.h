#pragma once

#include <QtGlobal>

namespace lanque::engine {

// Whether the peer of a TCP connection accepted on this machine is a socket
// of this process or of one of its descendants (the engine's processes):
// the kernel says whose socket it is, and /proc where it is open.
// Anything it cannot tell counts as foreign.
bool peerIsOurs(qintptr connection);

} // namespace lanque::engine

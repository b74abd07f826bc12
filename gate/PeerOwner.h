#pragma once

#include <QtGlobal>

namespace lanque::gate {

// Whether the peer of a TCP connection accepted on this machine is a socket
// of this process or of one of its descendants (the engine's processes):
// the kernel says whose socket it is, and /proc where it is open. Anything
// it cannot tell counts as foreign. In two steps: the first is quick, the
// kernel's word on the socket and this process's own descriptors; only a
// socket of this user that this process does not hold needs the second, a
// look at the descendants.
struct PeerLook {
    enum class Verdict { Ours, Foreign, AskTheDescendants };
    Verdict verdict = Verdict::Foreign;
    quint64 socket = 0; // the peer's socket, for the second step
};
PeerLook lookAtPeer(qintptr connection);
// Whether one of this process's descendants holds `socket`. One thread at a
// time: what it reads of /proc it keeps a while.
bool descendantHolds(quint64 socket);

} // namespace lanque::gate

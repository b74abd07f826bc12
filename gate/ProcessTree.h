#pragma once

#include <QList>

namespace lanque::gate {

// A process below another, and its parent.
struct Descendant {
    int pid;
    int parent;
};

// Every process below `pid`, as /proc shows them now, each with its parent.
QList<Descendant> descendantsOf(int pid);

} // namespace lanque::gate

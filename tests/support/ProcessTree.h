#pragma once

#include "gate/ProcessTree.h"

#include <QByteArray>
#include <QList>

namespace lanque::test {

using gate::Descendant;
// This process's descendants, each with its parent.
QList<Descendant> descendants();

// One field of a process's memory summary, e.g. "Pss" or "Pss_Anon", in KiB.
long rollupKiB(int pid, const QByteArray &field);

// Summed over this process and all its descendants, in MiB: the proportional
// set size, or with "Pss_Anon" only the pages no other program can share,
// which other programs mapping the same libraries do not pull down.
double treePssMiB(const QByteArray &field = "Pss");

// CPU time this process has used so far, in seconds, all its threads together.
double processSeconds();

} // namespace lanque::test

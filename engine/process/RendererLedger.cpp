#include "engine/process/RendererLedger.h"

#include <csignal>
#include <sys/types.h>

namespace lanque::engine {

void RendererLedger::showedDocument(qint64 pid) {
    if (pid <= 0)
        return;
    m_showed.insert(pid);
    m_inARow = 0;
}

void RendererLedger::kill(qint64 pid) {
    if (pid <= 0)
        return;
    m_killed.insert(pid);
    ::kill(pid_t(pid), SIGKILL);
}

bool RendererLedger::lost(qint64 pid) {
    // A process that never started has no number: each report of one is a
    // launch that failed.
    const bool counted = pid > 0 && m_counted.contains(pid);
    if (!counted && !m_killed.contains(pid)) {
        if (pid > 0)
            m_counted.insert(pid);
        m_inARow = m_showed.contains(pid) ? 0 : m_inARow + 1;
        if (m_inARow >= 2)
            m_stopped = true;
    }
    return m_stopped;
}

} // namespace lanque::engine

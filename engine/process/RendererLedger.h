#pragma once

#include "engine/channel/EngineSession.h"

#include <QSet>
#include <QtGlobal>

namespace lanque::engine {

// What the engine's renderer processes have done, engine-wide: whichever page
// they served, a process is counted once. The engine can start renderers no
// more when two processes in a row die before their first document; one the
// program ended itself, or one that showed a document, never counts.
class RendererLedger final {
public:
    explicit RendererLedger(const RendererLimits &limits = {})
        : m_limits(limits) {}

    // What every renderer of the session is given.
    const RendererLimits &limits() const { return m_limits; }
    // The process `pid` showed a document: renderers start and work.
    void showedDocument(qint64 pid);
    // Ends `pid` for the program's own reasons.
    void kill(qint64 pid);
    // The process `pid` (0 when it never got one) is gone; true when the engine
    // has now stopped for good. Each page the process served may say so.
    bool lost(qint64 pid);
    bool stopped() const { return m_stopped; }

private:
    const RendererLimits m_limits;
    QSet<qint64> m_showed;
    QSet<qint64> m_killed;
    QSet<qint64> m_counted;
    int m_inARow = 0;
    bool m_stopped = false;
};

} // namespace lanque::engine

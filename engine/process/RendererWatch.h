#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWebEnginePage;

namespace lanque::engine {

class RendererLedger;

// Resident memory of the process `pid` ("self" for this one), in KiB.
qint64 residentKiB(const QString &pid);

// Keeps a page's renderer from holding the program: a renderer that takes
// more memory than any service page needs, or makes the program hold that
// much for it, or that answers no script once asked, is ended. Says when the
// renderer went, and whether the engine can start no other.
class RendererWatch final : public QObject {
    Q_OBJECT
public:
    // `forGood`: the engine can start no renderer any more.
    using Gone = std::function<void(bool forGood)>;

    RendererWatch(QWebEnginePage &page, RendererLedger &ledger, Gone gone);

    // The renderer showed a document: it works.
    void pageShown();
    // Ends the renderer unless it runs a script of nothing within a moment.
    void checkItAnswers();
    // Whether the renderer, alive now, has run a document of this page: only
    // then can the page have it stuck in a script.
    bool runsADocument() const { return m_runsADocument; }

private:
    void onGone();
    void checkMemory();
    void noteRenderer();

    QWebEnginePage &m_page;
    RendererLedger &m_ledger;
    Gone m_gone;
    // The page's renderer as last heard of: the engine forgets it as the renderer exits.
    qint64 m_renderer = 0;
    bool m_runsADocument = false;
    bool m_lostOneNeverStarted = false;
    // The program's own memory as the page was made, in KiB.
    const qint64 m_programAtStart;
    QTimer m_memoryCheck;
};

} // namespace lanque::engine

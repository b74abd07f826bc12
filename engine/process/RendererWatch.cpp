#include "engine/process/RendererWatch.h"

#include "engine/process/RendererLedger.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <chrono>
#include <memory>
#include <utility>

namespace lanque::engine {

qint64 residentKiB(const QString &pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

RendererWatch::RendererWatch(QWebEnginePage &page, RendererLedger &ledger, Gone gone)
    : m_page(page)
    , m_ledger(ledger)
    , m_gone(std::move(gone))
    , m_renderer(page.renderProcessPid())
    , m_programAtStart(residentKiB(QStringLiteral("self"))) {
    // The engine tells of a renderer only once a document commits in it, and
    // forgets it as it dies; it is looked up whenever the page does anything.
    connect(&m_page, &QWebEnginePage::renderProcessPidChanged, this, &RendererWatch::noteRenderer);
    connect(&m_page, &QWebEnginePage::loadingChanged, this, &RendererWatch::noteRenderer);
    connect(&m_page, &QWebEnginePage::renderProcessTerminated, this, &RendererWatch::onGone);
    m_memoryCheck.setInterval(m_ledger.limits().memoryCheck);
    connect(&m_memoryCheck, &QTimer::timeout, this, &RendererWatch::checkMemory);
    m_memoryCheck.start();
}

void RendererWatch::noteRenderer() {
    const qint64 pid = m_page.renderProcessPid();
    if (pid > 0)
        m_renderer = pid;
}

void RendererWatch::pageShown() {
    noteRenderer();
    m_runsADocument = true;
    m_ledger.showedDocument(m_renderer);
}

void RendererWatch::onGone() {
    m_runsADocument = false;
    const qint64 pid = std::exchange(m_renderer, 0);
    // The engine may say more than once that a renderer it could not start is
    // gone: for this page, that is one renderer.
    if (pid <= 0 && std::exchange(m_lostOneNeverStarted, true))
        return m_gone(m_ledger.stopped());
    m_gone(m_ledger.lost(pid));
}

void RendererWatch::checkItAnswers() {
    const qint64 renderer = m_page.renderProcessPid();
    if (renderer <= 0)
        return;
    auto answered = std::make_shared<bool>(false);
    m_page.runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                         [answered](const QVariant &) { *answered = true; });
    QTimer::singleShot(m_ledger.limits().answer, this, [this, answered, renderer] {
        if (!*answered && m_page.renderProcessPid() == renderer)
            m_ledger.kill(renderer);
    });
}

void RendererWatch::checkMemory() {
    noteRenderer();
    const qint64 renderer = m_page.renderProcessPid();
    if (renderer <= 0)
        return;
    // The renderer goes with what the program keeps for it.
    // No service page needs more of its renderer; a renderer past it is
    // ended, as the system's out-of-memory killer would, before it takes the
    // machine. Nor may a page make the program hold much more for it (blobs
    // and decoded pictures live in the program).
    const RendererLimits &limits = m_ledger.limits();
    if (residentKiB(QString::number(renderer)) > limits.rendererMemoryKiB ||
        residentKiB(QStringLiteral("self")) - m_programAtStart > limits.programGrowthKiB)
        m_ledger.kill(renderer);
}

} // namespace lanque::engine

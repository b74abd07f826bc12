#include "platform/engine/RendererWatch.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <chrono>
#include <csignal>
#include <memory>
#include <sys/types.h>
#include <utility>

namespace lanque::engine {

namespace {

// How long a renderer may take to run a script of nothing before it counts as hung.
constexpr std::chrono::milliseconds RendererAnswerLimit = std::chrono::seconds(2);
// No service page needs more; a renderer past it is ended, as the system's
// out-of-memory killer would, before it takes the machine.
constexpr qint64 RendererMemoryLimitKiB = 512 * 1024;
constexpr std::chrono::milliseconds MemoryCheckInterval = std::chrono::milliseconds(200);

} // namespace

RendererWatch::RendererWatch(QWebEnginePage &page, Gone gone)
    : m_page(page)
    , m_gone(std::move(gone)) {
    connect(&m_page, &QWebEnginePage::renderProcessTerminated, this, &RendererWatch::onGone);
    m_memoryCheck.setInterval(MemoryCheckInterval);
    connect(&m_memoryCheck, &QTimer::timeout, this, &RendererWatch::checkMemory);
    m_memoryCheck.start();
}

void RendererWatch::pageShown() {
    m_showedPage = true;
    m_losses = 0;
}

void RendererWatch::onGone() {
    m_losses = m_showedPage ? 0 : m_losses + 1;
    m_showedPage = false;
    m_gone(m_losses >= 2);
}

void RendererWatch::checkItAnswers() {
    const qint64 renderer = m_page.renderProcessPid();
    if (renderer <= 0)
        return;
    auto answered = std::make_shared<bool>(false);
    m_page.runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                         [answered](const QVariant &) { *answered = true; });
    QTimer::singleShot(RendererAnswerLimit, this, [this, answered, renderer] {
        if (!*answered && m_page.renderProcessPid() == renderer)
            ::kill(pid_t(renderer), SIGKILL);
    });
}

void RendererWatch::checkMemory() {
    const qint64 renderer = m_page.renderProcessPid();
    if (renderer <= 0)
        return;
    QFile status(QStringLiteral("/proc/%1/status").arg(renderer));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // In kB.
        if (line.startsWith("VmRSS:") &&
            line.mid(6).trimmed().split(' ').first().toLongLong() > RendererMemoryLimitKiB) {
            ::kill(pid_t(renderer), SIGKILL);
            return;
        }
    }
}

} // namespace lanque::engine

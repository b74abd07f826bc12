#include "engine/process/PageRetirement.h"

#include "engine/process/RendererLedger.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <chrono>
#include <utility>

namespace lanque::engine {

namespace {

// Longer than a warm click takes to reach the desktop, shorter than a person
// takes to click again.
constexpr std::chrono::milliseconds DeleteAfterTheClick = std::chrono::milliseconds(100);

} // namespace

struct PageRetirement::Retiring {
    QPointer<QWebEnginePage> page;
    QPointer<QObject> owner;
    bool killed = false;
    bool finished = false;
};

PageRetirement::PageRetirement(RendererLedger &ledger)
    : m_ledger(ledger) {}

PageRetirement::~PageRetirement() {
    for (const std::shared_ptr<Retiring> &retiring : std::as_const(m_checked))
        delete retiring->owner.data();
    // Destroyed before the profiles they were made on, which outlive this.
    for (const QPointer<QObject> &owner : std::as_const(m_going))
        delete owner.data();
}

void PageRetirement::retire(QWebEnginePage *page, QObject *owner, bool runsADocument) {
    page->triggerAction(QWebEnginePage::Stop);
    const qint64 renderer = page->renderProcessPid();
    if (!runsADocument || renderer <= 0) {
        // After the click that retired it has had its answer: a page takes
        // a few milliseconds to go, which the click need not wait for. It
        // can do nothing meanwhile.
        m_going.removeAll(nullptr);
        m_going.append(owner);
        QTimer::singleShot(DeleteAfterTheClick, owner, [owner] { delete owner; });
        return;
    }
    check(std::make_shared<Retiring>(Retiring{page, owner}), renderer);
}

void PageRetirement::check(const std::shared_ptr<Retiring> &retiring, qint64 renderer) {
    m_checked.append(retiring);
    retiring->page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                                  [this, retiring](const QVariant &) {
                                      if (!retiring->killed)
                                          done(retiring);
                                  });
    QTimer::singleShot(m_ledger.limits().retiredAnswer, this, [this, retiring, renderer] {
        if (retiring->finished)
            return;
        retiring->killed = true;
        m_ledger.kill(renderer);
        // The engine hands a new page the renderer it is still taking down
        // when it is asked too soon after its end; it has given it up soon after.
        const auto settled = [this, retiring] {
            QTimer::singleShot(m_ledger.limits().settle, this,
                               [this, retiring] { done(retiring); });
        };
        connect(retiring->page, &QWebEnginePage::renderProcessTerminated, this, settled);
        QTimer::singleShot(m_ledger.limits().retiredAnswer, this, settled);
    });
}

void PageRetirement::done(const std::shared_ptr<Retiring> &retiring) {
    if (std::exchange(retiring->finished, true))
        return;
    if (retiring->owner)
        retiring->owner->deleteLater();
    m_checked.removeOne(retiring);
}

} // namespace lanque::engine

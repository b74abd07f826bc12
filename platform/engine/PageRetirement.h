#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWebEnginePage;

namespace lanque::engine {

class RendererLedger;

// Pages whose click is over, until their renderer is known to be free: one
// that runs a script of nothing goes at once, one that has not within a second
// is ended first. Until then no new page loads, lest it be given the renderer
// a stuck page holds. The pages still in service, in either pane, are checked
// the same way when a new page is to load: the renderer is shared, and one
// stuck in another pane's page would hold the new page too.
class PageRetirement final : public QObject {
    Q_OBJECT
public:
    explicit PageRetirement(RendererLedger &ledger);
    ~PageRetirement() override;

    // Takes `page` out of service; `owner` (the page, or the view that holds
    // it) is deleted once its renderer is known to be free. A page that runs
    // no document in a live renderer cannot hold one: it goes at once.
    void retire(QWebEnginePage *page, QObject *owner, bool runsADocument);
    // Runs `then` as soon as no retired page is being checked, unless `context` went first.
    void whenClear(QObject *context, std::function<void()> then);

    // `page` serves a click: it is checked whenever another page is to load.
    void enlist(QWebEnginePage *page);
    void leave(QWebEnginePage *page);
    // Checks every page in service but `loading` whose renderer has run a
    // document; whenClear waits for them too. A stuck one's renderer is ended.
    void checkOthersThan(const QWebEnginePage *loading);

private:
    struct Retiring;
    void check(const std::shared_ptr<Retiring> &retiring, qint64 renderer);
    void done(const std::shared_ptr<Retiring> &retiring);

    RendererLedger &m_ledger;
    QList<std::shared_ptr<Retiring>> m_checked;
    QList<QPointer<QWebEnginePage>> m_inService;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
    // Pages that can hold nothing, deleted a moment after their click.
    QList<QPointer<QObject>> m_going;
};

} // namespace lanque::engine

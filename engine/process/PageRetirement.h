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
// is ended first. Each page has a renderer of its own, so no new page waits
// for them: a stuck one only burns its own process until it is ended.
class PageRetirement final : public QObject {
    Q_OBJECT
public:
    explicit PageRetirement(RendererLedger &ledger);
    ~PageRetirement() override;

    // Takes `page` out of service; `owner` (the page, or the view that holds
    // it) is deleted once its renderer is known to be free. A page that runs
    // no document in a live renderer cannot hold one: it goes at once.
    void retire(QWebEnginePage *page, QObject *owner, bool runsADocument);

private:
    struct Retiring;
    void check(const std::shared_ptr<Retiring> &retiring, qint64 renderer);
    void done(const std::shared_ptr<Retiring> &retiring);

    RendererLedger &m_ledger;
    QList<std::shared_ptr<Retiring>> m_checked;
    // Pages that can hold nothing, deleted a moment after their click.
    QList<QPointer<QObject>> m_going;
};

} // namespace lanque::engine

#include "platform/EnginePane.h"

#include "addresses/ServiceAddresses.h"
#include "platform/PaneNotice.h"

#include "platform/DesktopServices.h"
#include "platform/EngineHost.h"
#include "rules/SchemePolicy.h"

#include "platform/BoundedPicture.h"

#include <QLabel>
#include <QMovie>
#include <utility>

namespace lanque {

template <class Emit> void EnginePane::later(Emit emit) {
    // Never from inside the call that caused it: the caller may not be ready.
    QMetaObject::invokeMethod(this, std::move(emit), Qt::QueuedConnection);
}

EnginePane::EnginePane(EngineHost &engine, ShellOpen &desktop, QWidget *host,
                       std::chrono::milliseconds timeLimit, std::chrono::milliseconds idleLimit,
                       HandOffGuard::Clock clock)
    : m_engine(engine)
    , m_desktop(desktop)
    , m_host(host)
    , m_timeLimit(timeLimit)
    , m_handOffs(std::move(clock)) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleLimit);
    // Its renderer exits once no page needs it; a page left on show goes too.
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (!m_underWay)
            m_loader.reset();
    });
}

EnginePane::~EnginePane() = default;

NavigationId EnginePane::Navigate(const QString &address, const QStringList &mayLeadTo) {
    const NavigationId id = ++m_lastId;
    clearPicture();
    // A new click ends what an earlier one granted.
    m_handOffs.grant(id, {});
    switch (routeForAddress(address)) {
    case SchemeRoute::InPane:
        break;
    case SchemeRoute::Desktop:
        // As a browser does, leaving the page for an application stops what
        // it was loading.
        if (m_loader)
            m_loader->stop();
        m_desktop.open(address);
        reportLater(id, address, Ended::HandedOff);
        return id;
    case SchemeRoute::Refused:
        reportLater(id, address, Ended::Refused);
        return id;
    }
    if (!m_loader && address == BlankPage) {
        reportLater(id, address, Ended::Loaded);
        return id;
    }
    if (m_engine.hasStopped()) {
        reportLater(id, address, Ended::EngineStopped);
        return id;
    }
    if (!m_loader) {
        EngineSession *session = m_engine.session();
        if (!session) {
            reportLater(id, address, Ended::EngineStopped);
            return id;
        }
        m_loader = session->createLoader(
            m_host, *this, m_timeLimit,
            {.finished = [this](NavigationId done, const QString &reached,
                                Ended ended) { onFinished(done, reached, ended); },
             .arrived = [this](NavigationId arrived) { m_handOffs.arrived(arrived); },
             .lost = [this](bool forGood) { onRendererLost(forGood); }});
    }
    m_handOffs.grant(id, mayLeadTo);
    m_underWay = id;
    m_idle.stop();
    m_loader->load(id, address);
    return id;
}

void EnginePane::onFinished(NavigationId id, const QString &reached, Ended ended) {
    if (id == m_underWay) {
        m_underWay = 0;
        m_idle.start();
    }
    // A page that arrived may still refresh its way to the application.
    if (ended == Ended::Loaded)
        m_handOffs.arrived(id);
    else
        m_handOffs.ended(id);
    if (ended == Ended::Loaded && id == m_lastId && m_notice && m_notice->isVisible()) {
        m_notice->hide();
        m_loader->setPageShown(true);
    }
    reportLater(id, reached, ended);
}

void EnginePane::onRendererLost(bool forGood) {
    if (forGood) {
        m_engine.markStopped();
        later([this] { Q_EMIT EngineStopped(); });
    }
    later([this] { Q_EMIT ContentLost(); });
}

bool EnginePane::acceptInPane(const QString &address, Lead lead, bool mainFrame) {
    switch (routeForAddress(address)) {
    case SchemeRoute::InPane:
        return true;
    case SchemeRoute::Desktop:
        // Only where the click asked to go, by a redirect, and once. A link a
        // page clicks itself, a timer's script, another application: refused.
        if (m_handOffs.take(address, lead)) {
            m_desktop.open(address);
            endUnderWayLater(Ended::HandedOff, address);
            return false;
        }
        break;
    case SchemeRoute::Refused:
        break;
    }
    // The click's own navigation led there: it ends now, not at its time limit.
    if (mainFrame && lead != Lead::PageAction)
        endUnderWayLater(Ended::Refused, address);
    return false;
}

void EnginePane::endUnderWayLater(Ended how, const QString &reached) {
    const NavigationId led = m_underWay;
    if (!led)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, led, how, reached] {
            if (m_underWay == led && m_loader)
                m_loader->stop(how, reached);
        },
        Qt::QueuedConnection);
}

void EnginePane::ShowNotice(const QString &text) {
    if (!m_host)
        return;
    clearPicture();
    if (!m_notice)
        m_notice = new PaneNotice(m_host);
    // In the page's place: nothing of what it showed stays in view.
    if (m_loader)
        m_loader->setPageShown(false);
    m_notice->say(text);
}

bool EnginePane::ShowPicture(const QByteArray &picture) {
    if (!m_host)
        return false;
    std::unique_ptr<QMovie> movie = decodeBoundedPicture(picture);
    if (!movie)
        return false;
    clearPicture();
    if (m_notice)
        m_notice->hide();
    if (m_loader)
        m_loader->setPageShown(false);
    // On the frame like the page's picture was: no background, top left.
    m_picture = new QLabel(m_host);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setAccessibleName(m_host->accessibleName());
    m_picture->setGeometry(m_host->rect());
    movie->setParent(m_picture);
    m_picture->setMovie(movie.get());
    movie.release()->start();
    m_picture->show();
    return true;
}

void EnginePane::clearPicture() {
    if (!m_picture)
        return;
    delete m_picture.data();
    if (m_loader && !(m_notice && m_notice->isVisible()))
        m_loader->setPageShown(true);
}

void EnginePane::reportLater(NavigationId id, const QString &reached, Ended ended) {
    later([this, id, reached, ended] { Q_EMIT NavigateComplete2(id, reached, ended); });
}

} // namespace lanque

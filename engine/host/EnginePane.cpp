#include "engine/host/EnginePane.h"

#include "engine/host/EngineHost.h"
#include "platform/DesktopServices.h"
#include "rules/SchemeRoute.h"

#include <utility>

namespace lanque {

// One click's navigation: where it was sent, what that click may hand to the desktop,
// and the engine's page that loads it.
class EnginePane::ClickNavigation final {
public:
    ClickNavigation(EnginePane &pane, NavigationId navigation, QString sentTo,
                    const QStringList &mayLeadTo)
        : id(navigation)
        , address(std::move(sentTo))
        , mayHandOff(!mayLeadTo.isEmpty())
        , handOffs(pane.m_clock) {
        handOffs.grant(id, mayLeadTo);
    }

    const NavigationId id;
    const QString address;
    const bool mayHandOff; // it was for an application's address
    HandOffGrant handOffs;
    bool underWay = true;
    bool onShow = false; // its document is what the visible pane shows
    // Declared last, so destroyed first: the page can ask nothing once it is.
    std::unique_ptr<EngineLoader> loader;
};

template <class Emit> void EnginePane::later(Emit emit) {
    // Never from inside the call that caused it: the caller may not be ready.
    QMetaObject::invokeMethod(this, std::move(emit), Qt::QueuedConnection);
}

EnginePane::EnginePane(EngineHost &engine, ShellOpen &desktop, QWidget *host,
                       std::chrono::milliseconds timeLimit, std::chrono::milliseconds idleLimit,
                       HandOffGrant::Clock clock, std::chrono::milliseconds pictureBudget)
    : m_engine(engine)
    , m_desktop(desktop)
    , m_host(host)
    , m_timeLimit(timeLimit)
    , m_clock(std::move(clock))
    // A notice or a picture on show takes the place of the page, which ends.
    , m_display(
          host, [this] { endPage(false); }, pictureBudget) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleLimit);
    // Started only for a page that shows nothing; its renderer exits once no page needs it.
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_click && !m_click->underWay)
            m_click.reset();
    });
    // Often enough that "nothing" comes a moment after the chance is over.
    m_handOffWatch.setInterval(250);
    connect(&m_handOffWatch, &QTimer::timeout, this, [this] {
        if (!m_click || m_click->handOffs.taken())
            return m_handOffWatch.stop();
        if (m_click->handOffs.lapsed()) {
            m_handOffWatch.stop();
            Q_EMIT handedOffNothing(m_click->id);
        }
    });
}

EnginePane::~EnginePane() = default;

void EnginePane::endPage(bool keepWhatItShows) {
    m_idle.stop();
    m_handOffWatch.stop();
    if (!m_click)
        return;
    if (keepWhatItShows && m_click->onShow)
        m_display.showStill();
    if (m_click->underWay)
        reportLater(m_click->id, m_click->address, Ended::CutShort);
    m_click.reset();
}

NavigationId EnginePane::Navigate(const QString &address, const QStringList &mayLeadTo) {
    const NavigationId id = ++m_lastId;
    m_display.forgetPicture();
    endPage(true);
    switch (routeForAddress(address)) {
    case SchemeRoute::InPane:
        break;
    case SchemeRoute::Desktop: {
        const HandOff answer = m_desktop.open(address, laterFailureOf(id));
        showPage();
        if (!answer.opened())
            reportHandOffFailedLater(id, answer);
        reportLater(id, address, answer.opened() ? Ended::HandedOff : Ended::NotOpened);
        return id;
    }
    case SchemeRoute::Refused:
        reportLater(id, address, Ended::Refused);
        return id;
    }
    EngineSession *session = hasEngineStopped() ? nullptr : m_engine.session();
    if (!session) {
        reportLater(id, address, Ended::EngineStopped);
        return id;
    }
    m_click = std::make_unique<ClickNavigation>(*this, id, address, mayLeadTo);
    ClickNavigation &click = *m_click;
    click.loader = session->createLoader(
        m_host, m_timeLimit,
        {.finished = [this, &click](NavigationId done, const QString &reached,
                                    Ended ended) { onFinished(click, done, reached, ended); },
         .arrived = [&click](NavigationId arrived) { click.handOffs.arrived(arrived); },
         .lost = [this, &click](bool forGood) { onRendererLost(click, forGood); },
         .asked = [this,
                   &click](const QString &to, Lead lead, bool mainFrame,
                           bool mayHandOff) { onAsked(click, to, lead, mainFrame, mayHandOff); }});
    click.loader->load(id, address, mayLeadTo);
    return id;
}

void EnginePane::onFinished(ClickNavigation &click, NavigationId id, const QString &reached,
                            Ended ended) {
    click.underWay = false;
    // A page that arrived may still refresh or script its way to the application.
    if (ended == Ended::Loaded)
        click.handOffs.arrived(id);
    else
        click.handOffs.ended(id);
    if (m_host && (ended == Ended::Loaded || ended == Ended::HandedOff)) {
        showPage();
        click.onShow = ended == Ended::Loaded;
    }
    if (!click.onShow)
        m_idle.start();
    reportLater(id, reached, ended);
    watchHandOff(click, ended);
}

void EnginePane::watchHandOff(const ClickNavigation &click, Ended ended) {
    // A newer navigation decides; one that went to the application has done its part.
    if (!click.mayHandOff || ended == Ended::CutShort || click.handOffs.taken())
        return;
    if (!click.handOffs.lapsed())
        return m_handOffWatch.start();
    const NavigationId id = click.id;
    later([this, id] { Q_EMIT handedOffNothing(id); });
}

LaterFailure EnginePane::laterFailureOf(NavigationId id) {
    return [pane = QPointer<EnginePane>(this), id](const HandOff &answer) {
        if (pane && pane->m_lastId == id)
            Q_EMIT pane->handOffFailed(id, answer);
    };
}

void EnginePane::onRendererLost(ClickNavigation &click, bool forGood) {
    click.onShow = false;
    if (!click.underWay)
        m_idle.start();
    if (forGood) {
        m_engine.markStopped();
        later([this] { Q_EMIT engineStopped(); });
    }
    const NavigationId lostBy = click.id;
    later([this, lostBy] {
        if (m_click && m_click->id == lostBy)
            Q_EMIT contentLost();
    });
}

void EnginePane::onAsked(ClickNavigation &click, const QString &address, Lead lead, bool mainFrame,
                         bool mayHandOff) {
    switch (routeForAddress(address)) {
    case SchemeRoute::InPane:
        return;
    case SchemeRoute::Desktop:
        // Only where the click asked to go, within its time, and once: as
        // the engine found, and as this pane finds.
        if (mayHandOff && click.handOffs.take(address)) {
            const HandOff answer = m_desktop.open(address, laterFailureOf(click.id));
            if (!answer.opened())
                reportHandOffFailedLater(click.id, answer);
            // A frame that led there leaves the page it is in to go on loading.
            if (mainFrame)
                endUnderWayLater(click, answer.opened() ? Ended::HandedOff : Ended::NotOpened,
                                 address);
            // A page that has led to the application has done what it was for.
            if (!click.underWay) {
                click.onShow = false;
                m_idle.start();
            }
            return;
        }
        break;
    case SchemeRoute::Refused:
        break;
    }
    // The click's own navigation led there: it ends now, not at its time
    // limit, and its page, had it arrived, has left what it was for.
    if (mainFrame && lead != Lead::PageAction) {
        click.handOffs.ledElsewhere(click.id);
        endUnderWayLater(click, Ended::Refused, address);
    }
}

void EnginePane::endUnderWayLater(const ClickNavigation &click, Ended how, const QString &reached) {
    if (!click.underWay)
        return;
    const NavigationId led = click.id;
    later([this, led, how, reached] {
        if (m_click && m_click->id == led && m_click->underWay)
            m_click->loader->stop(how, reached);
    });
}

void EnginePane::showPage() {
    if (!m_host)
        return;
    m_display.clear();
    if (m_click)
        m_click->loader->setPageShown(true);
}

PaneDisplay &EnginePane::display() {
    return m_display;
}

bool EnginePane::hasEngineStopped() const {
    return m_engine.hasStopped();
}

void EnginePane::prepare() {
    if (!hasEngineStopped())
        m_engine.prepare();
}

void EnginePane::reportHandOffFailedLater(NavigationId id, const HandOff &answer) {
    later([this, id, answer] { Q_EMIT handOffFailed(id, answer); });
}

void EnginePane::reportLater(NavigationId id, const QString &reached, Ended ended) {
    later([this, id, reached, ended] { Q_EMIT NavigateComplete2(id, reached, ended); });
}

} // namespace lanque

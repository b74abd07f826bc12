#include "platform/EnginePane.h"

#include "platform/DesktopServices.h"
#include "platform/EngineHost.h"
#include "platform/SchemePolicy.h"

#include "platform/BoundedPicture.h"

#include <QLabel>
#include <QMovie>
#include <utility>

namespace lanque {

namespace {
const QString Blank = QStringLiteral("about:blank");
} // namespace

template <class Emit> void EnginePane::later(Emit emit) {
    // Never from inside the call that caused it: the caller may not be ready.
    QMetaObject::invokeMethod(this, std::move(emit), Qt::QueuedConnection);
}

EnginePane::EnginePane(EngineHost &engine, ShellOpen &desktop, QWidget *host,
                       std::chrono::milliseconds timeLimit, std::chrono::milliseconds idleLimit)
    : m_engine(engine)
    , m_desktop(desktop)
    , m_host(host)
    , m_timeLimit(timeLimit) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleLimit);
    // Its renderer exits once no page needs it; a page left on show goes too.
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (!m_underWay) {
            m_handOff.reset();
            m_loader.reset();
        }
    });
}

EnginePane::~EnginePane() = default;

NavigationId EnginePane::Navigate(const QString &address) {
    const NavigationId id = ++m_lastId;
    clearPicture();
    if (!route(address, Asker::Program)) {
        reportLater(id, address, false);
        return id;
    }
    if (!m_loader && address == Blank) {
        reportLater(id, address, true);
        return id;
    }
    if (m_engine.hasStopped()) {
        sayEngineStopped();
        reportLater(id, address, false);
        return id;
    }
    if (!m_loader) {
        EngineSession *session = m_engine.session();
        if (!session) {
            reportLater(id, address, false);
            return id;
        }
        m_loader = session->createLoader(
            m_host, *this, m_timeLimit,
            [this](NavigationId done, const QString &reached, bool loaded) {
                onFinished(done, reached, loaded);
            },
            [this](bool forGood) { onRendererLost(forGood); });
    }
    m_handOff = HandOff{id, QDeadlineTimer(HandOffWindow)};
    m_underWay = id;
    m_idle.stop();
    m_loader->load(id, address);
    return id;
}

void EnginePane::onFinished(NavigationId id, const QString &reached, bool loaded) {
    if (id == m_underWay) {
        m_underWay = 0;
        m_idle.start();
    }
    if (m_handOff && m_handOff->navigation == id)
        m_handOff->reported = true;
    if (m_handedOff && m_handedOff->first == id) {
        // It ended where the page led: in a desktop application.
        reportLater(id, std::exchange(m_handedOff, std::nullopt)->second, false);
        return;
    }
    if (loaded && id == m_lastId && m_notice && m_notice->isVisible()) {
        m_notice->hide();
        m_loader->setPageShown(true);
    }
    reportLater(id, reached, loaded);
}

void EnginePane::onRendererLost(bool forGood) {
    if (forGood) {
        m_engine.markStopped();
        sayEngineStopped();
    }
    later([this] { Q_EMIT ContentLost(); });
}

bool EnginePane::acceptInPane(const QString &address, Lead lead) {
    return route(address, Asker::Page, lead);
}

bool EnginePane::route(const QString &address, Asker asker, Lead lead) {
    switch (routeForAddress(address)) {
    case SchemeRoute::InPane:
        return true;
    case SchemeRoute::Desktop:
        if (asker == Asker::Program) {
            // As a browser does, leaving the page for an application stops
            // what it was loading.
            if (m_loader)
                m_loader->stop();
            m_handOff.reset();
            m_desktop.open(address);
        } else if (lead != Lead::PageAction && m_handOff && !m_handOff->deadline.hasExpired()) {
            // A page leads there only as part of what the user's click
            // started, by a redirect, and once. Whatever else a page asks is
            // refused: a link it clicks itself, a timer's script (also one of
            // the page before, while the click's answer is on its way).
            const HandOff handOff = *std::exchange(m_handOff, std::nullopt);
            m_desktop.open(address);
            if (handOff.reported)
                return false;
            const NavigationId led = handOff.navigation;
            m_handedOff = std::pair(led, address);
            // The engine leaves a navigation it was refused hanging: it ends
            // here, where it led, once the engine is out of this call.
            QMetaObject::invokeMethod(
                this,
                [this, led] {
                    if (m_handedOff && m_handedOff->first == led)
                        m_loader->stop();
                },
                Qt::QueuedConnection);
        }
        return false;
    case SchemeRoute::Refused:
        return false;
    }
    return false;
}

void EnginePane::ShowNotice(const QString &text) {
    if (!m_host)
        return;
    clearPicture();
    if (!m_notice) {
        m_notice = new QLabel(m_host);
        m_notice->setObjectName(QStringLiteral("notice"));
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setWordWrap(true);
    }
    m_notice->setText(text);
    m_notice->setGeometry(m_host->rect());
    // In the page's place: nothing of what it showed stays in view.
    if (m_loader)
        m_loader->setPageShown(false);
    m_notice->raise();
    m_notice->show();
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

void EnginePane::sayEngineStopped() {
    later([this] { Q_EMIT EngineStopped(); });
}

void EnginePane::reportLater(NavigationId id, const QString &reached, bool loaded) {
    later([this, id, reached, loaded] { Q_EMIT NavigateComplete2(id, reached, loaded); });
}

} // namespace lanque

/*
 * Turns the window's channel messages into work on pages and sends back what those pages report.
 * Messages about the engine as a whole are handled at once, and the others begin with a page id
 * that is looked up among the open pages. Opening a page ties a guard, an optional offscreen host
 * and a loader together, and their callbacks answer over the same channel under that id. A payload
 * the reader finds bad is dropped without a reply.
 */
#include "engine/process/EngineServer.h"

#include "engine/process/ClickGuard.h"
#include "engine/process/Engine.h"
#include "engine/process/FrameHost.h"
#include "engine/process/PageLoader.h"

#include <QCoreApplication>
#include <QWebEngineView>
#include <utility>

namespace lanque::engine {

using channel::Message;
using channel::payload;
using channel::Reader;

struct EngineServer::ServedPage {
    explicit ServedPage(ClickGuard::Tell tell)
        : guard(std::move(tell)) {}
    // Declared first, so destroyed last: the loader is given a reference to it.
    ClickGuard guard;
    std::unique_ptr<FrameHost> host;
    // Declared last, so destroyed first: its view leaves the host, which is destroyed after it.
    std::unique_ptr<PageLoader> loader;
};

EngineServer::EngineServer(channel::FrameChannel &channel, EngineOptions options, QString storage)
    : m_channel(channel)
    , m_options(std::move(options))
    , m_storage(std::move(storage)) {
    // The channel is held by reference and has to outlive the server.
    connect(&m_channel, &channel::FrameChannel::received, this, &EngineServer::onMessage);
}

// Pages go first, since their loaders were made with references to the engine's profiles and
// renderers.
EngineServer::~EngineServer() {
    m_pages.clear();
    m_engine.reset();
}

// Built at the first Prepare or OpenPage, whichever comes first, and the same one is returned
// afterwards.
Engine &EngineServer::engine() {
    if (!m_engine)
        m_engine = std::make_unique<Engine>(m_options, m_storage);
    return *m_engine;
}

EngineServer::ServedPage *EngineServer::page(quint32 id) {
    const auto found = m_pages.find(id);
    return found == m_pages.end() ? nullptr : found->second.get();
}

// An id already open is left as it is, with its old size and time limit, so a repeated OpenPage
// changes nothing.
void EngineServer::open(quint32 id, bool visible, QSize size, qint64 timeLimitMs) {
    if (page(id))
        return;
    auto served = std::make_unique<ServedPage>([this, id](const QString &address, Lead lead,
                                                          bool mainFrame, bool mayHandOff) {
        m_channel.send(Message::Asked, payload(id, address, qint32(lead), mainFrame, mayHandOff));
    });
    // The reference stays good after the pointer moves into the map, because the page itself
    // doesn't move; the loader's callbacks rely on that.
    ServedPage &opened = *served;
    if (visible) {
        opened.host = std::make_unique<FrameHost>(
            size, [this, id](const QImage &frame, const QString &title) {
                // Four bytes a pixel leave no padding between rows, so the bytes are exactly width
                // × height × 4: a 200 by 100 image sends 80000. Width and height count image
                // pixels, and the ratio goes along with them.
                const QImage pixels = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                const QByteArray bytes(reinterpret_cast<const char *>(pixels.constBits()),
                                       pixels.sizeInBytes());
                m_channel.send(Message::Frame,
                               payload(id, qint32(pixels.width()), qint32(pixels.height()),
                                       pixels.devicePixelRatio(), bytes, title));
            });
    }
    opened.loader = engine().createLoader(
        opened.host.get(), opened.guard, std::chrono::milliseconds(timeLimitMs),
        {.finished =
             [this, id, &opened](NavigationId navigation, const QString &reached, Ended ended) {
                 // The guard's grant is brought up to date before the window hears of the end.
                 opened.guard.finished(navigation, ended);
                 m_channel.send(Message::Finished, payload(id, navigation, reached, qint32(ended)));
             },
         .arrived =
             [this, id, &opened](NavigationId navigation) {
                 opened.guard.arrived(navigation);
                 m_channel.send(Message::Arrived, payload(id, navigation));
             },
         .lost =
             [this, id](bool forGood) {
                 m_channel.send(Message::RendererLost, payload(id, forGood));
             }});
    m_pages.emplace(id, std::move(served));
}

void EngineServer::onMessage(Message message, const QByteArray &bytes) {
    Reader in(bytes);
    quint32 id = 0;
    switch (message) {
    case Message::Prepare:
        engine().prepare();
        // Ready is sent for the first Prepare and not for later ones.
        if (!std::exchange(m_ready, true))
            m_channel.send(Message::Ready);
        return;
    case Message::Ping:
        m_channel.send(Message::Pong);
        return;
    case Message::Quit:
        QCoreApplication::quit();
        return;
    case Message::OpenPage: {
        bool visible = false;
        QSize size;
        qint64 timeLimitMs = 0;
        in >> id >> visible >> size >> timeLimitMs;
        if (in.ok())
            open(id, visible, size, timeLimitMs);
        return;
    }
    case Message::ClosePage:
        in >> id;
        // Erasing destroys the page's loader, host and guard; an unknown id is no error.
        if (in.ok())
            m_pages.erase(id);
        return;
    default:
        break;
    }
    in >> id;
    // From here on a message needs an open page, so one for an id that is closed or was never
    // opened is dropped.
    ServedPage *served = in.ok() ? page(id) : nullptr;
    if (!served)
        return;
    switch (message) {
    case Message::Load: {
        NavigationId navigation = 0;
        QString address;
        QStringList mayLeadTo;
        in >> navigation >> address >> mayLeadTo;
        if (!in.ok())
            return;
        // The grant comes before the load, so that the guard judges this navigation by its own
        // grant and not by the previous one's.
        served->guard.grant(navigation, mayLeadTo);
        served->loader->load(navigation, address);
        return;
    }
    case Message::Stop: {
        qint32 how = 0;
        QString reached;
        in >> how >> reached;
        if (in.ok())
            served->loader->stop(Ended(how), reached);
        return;
    }
    case Message::ShowPage: {
        bool shown = false;
        in >> shown;
        if (!in.ok())
            return;
        served->loader->setPageShown(shown);
        // A page opened without a host has nothing to draw into, and just its loader is told.
        if (served->host)
            served->host->setShown(shown ? served->loader->view() : nullptr);
        return;
    }
    case Message::ResizePage: {
        QSize size;
        in >> size;
        // A size with a negative side is not valid and is ignored; zero by zero passes.
        if (in.ok() && served->host && size.isValid())
            served->host->resize(size);
        return;
    }
    case Message::Input: {
        PageInput input;
        qint32 kind = 0;
        in >> kind >> input.position >> input.button >> input.buttons >> input.modifiers >>
            input.key >> input.text >> input.angleDelta >> input.autoRepeat;
        input.kind = channel::InputKind(kind);
        // The range is checked before the input is handed on, because the host uses the kind as an
        // index into a table.
        if (in.ok() && served->host && kind >= 0 && kind <= qint32(channel::InputKind::KeyRelease))
            served->host->give(input);
        return;
    }
    default:
        return;
    }
}

} // namespace lanque::engine

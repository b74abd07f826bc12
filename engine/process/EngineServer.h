#pragma once

#include "engine/channel/EngineChannel.h"
#include "engine/channel/EngineSession.h"

#include <QObject>
#include <map>
#include <memory>

namespace lanque::engine {

class Engine;

// The engine process's side of the channel: the window's pages, each with
// its guard, its loader and, for a pane on show, its offscreen host.
class EngineServer final : public QObject {
    Q_OBJECT
public:
    EngineServer(channel::FrameChannel &channel, EngineOptions options, QString storage);
    ~EngineServer() override;

private:
    struct ServedPage;

    void onMessage(channel::Message message, const QByteArray &payload);
    Engine &engine();
    ServedPage *page(quint32 id);
    void open(quint32 id, bool visible, QSize size, qint64 timeLimitMs);

    channel::FrameChannel &m_channel;
    const EngineOptions m_options;
    const QString m_storage;
    std::unique_ptr<Engine> m_engine;
    std::map<quint32, std::unique_ptr<ServedPage>> m_pages;
    bool m_ready = false;
};

} // namespace lanque::engine

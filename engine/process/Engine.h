#pragma once

#include "engine/channel/EngineSession.h"
#include "engine/process/PageLoader.h"

#include <QString>
#include <memory>

class QWebEngineProfile;
class QWidget;

namespace lanque::engine {

class PageRetirement;
class RendererLedger;
class SessionProfiles;
class SiteFilter;

// The running engine: its off-the-record profiles, what every request may
// reach, and its renderers, for the pages of both panes.
class Engine final {
public:
    // What the engine still puts on disk goes under `storage`, which the
    // process removes as it ends.
    Engine(const EngineOptions &options, const QString &storage);
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Gets the profile the first page will have ready, with no page.
    void prepare();
    std::unique_ptr<PageLoader> createLoader(QWidget *host, PageGuard &guard,
                                             std::chrono::milliseconds timeLimit,
                                             PageLoader::Callbacks callbacks);

private:
    void configure(QWebEngineProfile &profile);

    // Declared before the profiles, so destroyed after them: they use it until then.
    std::unique_ptr<SiteFilter> m_filter;
    const QString m_storage;
    std::unique_ptr<SessionProfiles> m_profiles;
    std::unique_ptr<RendererLedger> m_renderers;
    std::unique_ptr<PageRetirement> m_retirement;
};

} // namespace lanque::engine

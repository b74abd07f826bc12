/*
 * Hands out panes, askers and clocks built on the objects that RealPlatform holds; one reach,
 * computed from the settings, limits both the engine and the askers.
 */
#include "app/RealPlatform.h"

#include "engine/host/EnginePane.h"

namespace lanque {

RealPlatform::RealPlatform(QLocale systemLocale, const EndpointSettings &settings,
                           QString engineProgram)
    : m_reach(serviceReachFor(settings))
    , m_engine(std::move(engineProgram), m_reach)
    , m_numericTest(std::move(systemLocale)) {}

RealPlatform::~RealPlatform() = default;

std::unique_ptr<PresenceAsker> RealPlatform::createAsker() {
    return m_presence.createAsker(m_reach);
}

std::unique_ptr<RoundClock> RealPlatform::createRoundClock() {
    return std::make_unique<SteadyRoundClock>();
}

// Visible and hidden panes share one engine and one shell opener; they differ in the host widget,
// which is null for a hidden pane.
std::unique_ptr<BrowserPane> RealPlatform::createVisiblePane(QWidget *host) {
    return std::make_unique<EnginePane>(m_engine, m_shellOpen, host);
}

std::unique_ptr<BrowserPane> RealPlatform::createHiddenPane() {
    return std::make_unique<EnginePane>(m_engine, m_shellOpen, nullptr);
}

} // namespace lanque

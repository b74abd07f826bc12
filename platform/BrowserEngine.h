#pragma once

#include <memory>

class QWebEngineProfile;

namespace lanque {

// The one browser profile both panes share. It is made on first use, so that a
// window whose panes never load anything never starts the engine.
class BrowserEngine {
public:
    BrowserEngine();
    ~BrowserEngine();
    BrowserEngine(const BrowserEngine &) = delete;
    BrowserEngine &operator=(const BrowserEngine &) = delete;

    QWebEngineProfile &profile();
    bool isStarted() const { return m_profile != nullptr; }

private:
    std::unique_ptr<QWebEngineProfile> m_profile;
};

} // namespace lanque

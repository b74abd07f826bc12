#pragma once

#include "rules/StorageLevel.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

class QWebEngineProfile;
class QWebEnginePage;

namespace lanque::engine {

// The session's off-the-record profiles: the one new pages get, and those
// whose pages are still going. What a page stores (IndexedDB, the Cache API,
// Blobs, web storage, service workers) lives in its profile, in this
// process's memory, for as long as the profile does. Once the process holds
// more than `allowance` above its level, the next page gets a fresh profile;
// the old one is destroyed with its last page, and the memory it held is given back
// to the system.
class SessionProfiles final : public QObject {
public:
    using Configure = std::function<void(QWebEngineProfile &)>;

    // `allowanceKiB`: what pages may keep before the next gets a fresh profile.
    SessionProfiles(Configure configure, qint64 allowanceKiB);
    ~SessionProfiles() override;

    // Makes the profile the next page gets, if there is none yet.
    void prepare();
    // The profile for a page about to be made; track() the page once it is.
    QWebEngineProfile &forNewPage();
    // Counts `page` on its profile until the page is destroyed.
    void track(QWebEnginePage &page);

    // Fresh profiles made so far, the first one included.
    int made() const { return m_made; }

private:
    void dropIfUnused(QWebEngineProfile *profile);
    void giveMemoryBack();

    const Configure m_configure;
    StorageLevel m_level;
    std::unique_ptr<QWebEngineProfile> m_current;
    // Profiles no new page gets, until their last page has gone.
    std::map<QWebEngineProfile *, std::unique_ptr<QWebEngineProfile>> m_spent;
    std::map<const QWebEngineProfile *, int> m_pages;
    bool m_currentHasHadPages = false;
    int m_made = 0;
};

} // namespace lanque::engine

#include "engine/process/SessionProfiles.h"

#include "engine/process/RendererWatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <algorithm>
#include <malloc.h>

namespace lanque::engine {

namespace {
constexpr std::chrono::milliseconds SecondTrimAfter(1000);
} // namespace

SessionProfiles::SessionProfiles(Configure configure, qint64 allowanceKiB)
    : m_configure(std::move(configure))
    , m_level(allowanceKiB) {}

SessionProfiles::~SessionProfiles() = default;

QWebEngineProfile &SessionProfiles::forNewPage() {
    if (m_level.freshProfileFor(residentKiB(QStringLiteral("self")), m_currentHasHadPages)) {
        QWebEngineProfile *spent = m_current.get();
        m_spent.emplace(spent, std::move(m_current));
        dropIfUnused(spent);
    }
    prepare();
    return *m_current;
}

void SessionProfiles::prepare() {
    if (m_current)
        return;
    // Without a storage name the profile is off the record.
    m_current = std::make_unique<QWebEngineProfile>();
    m_configure(*m_current);
    m_currentHasHadPages = false;
    ++m_made;
}

void SessionProfiles::track(QWebEnginePage &page) {
    const QWebEngineProfile *profile = page.profile();
    m_currentHasHadPages = m_currentHasHadPages || profile == m_current.get();
    ++m_pages[profile];
    connect(&page, &QObject::destroyed, this, [this, profile] {
        if (--m_pages[profile] == 0)
            dropIfUnused(const_cast<QWebEngineProfile *>(profile));
    });
}

void SessionProfiles::dropIfUnused(QWebEngineProfile *profile) {
    const auto spent = m_spent.find(profile);
    if (spent == m_spent.end() || m_pages[profile] > 0)
        return;
    m_pages.erase(profile);
    std::unique_ptr<QWebEngineProfile> going = std::move(spent->second);
    m_spent.erase(spent);
    // Not from inside a page's own destruction.
    going.release()->deleteLater();
    connect(profile, &QObject::destroyed, this, &SessionProfiles::giveMemoryBack,
            Qt::QueuedConnection);
}

void SessionProfiles::giveMemoryBack() {
    // What the profile held went back to the allocator, which keeps most of it
    // for itself unless told otherwise; the telling takes a while, off the
    // window's thread. What is left then, where it is more than the level,
    // is the engine's own: it becomes the level.
    // The engine's storage threads let go of a profile's data a while after
    // the profile itself: told again once they have, on a busy machine too.
    QPointer<SessionProfiles> self(this);
    const auto trim = [self] {
        QThreadPool::globalInstance()->start([self] {
            malloc_trim(0);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self] {
                    if (self)
                        self->m_level.profileGone(residentKiB(QStringLiteral("self")));
                },
                Qt::QueuedConnection);
        });
    };
    trim();
    QTimer::singleShot(SecondTrimAfter, this, trim);
}

} // namespace lanque::engine

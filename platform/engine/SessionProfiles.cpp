#include "platform/engine/SessionProfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <algorithm>
#include <malloc.h>
#include <unistd.h>

namespace lanque::engine {

SessionProfiles::SessionProfiles(Configure configure, qint64 allowance, Resident resident)
    : m_configure(std::move(configure))
    , m_allowance(allowance)
    , m_resident(std::move(resident)) {}

SessionProfiles::~SessionProfiles() = default;

qint64 SessionProfiles::residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

QWebEngineProfile &SessionProfiles::forNewPage() {
    const qint64 resident = m_resident();
    if (m_level < 0) {
        // Before the first page: what it costs the process is taken to be
        // the allowance, until a later page shows what it was.
        m_level = resident + m_allowance;
    } else if (m_currentHasHadPages && resident > m_level + m_allowance) {
        QWebEngineProfile *spent = m_current.get();
        m_spent.emplace(spent, std::move(m_current));
        dropIfUnused(spent);
    } else if (m_currentHasHadPages) {
        m_level = std::min(m_level, resident);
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
    QPointer<SessionProfiles> self(this);
    QThreadPool::globalInstance()->start([self] {
        malloc_trim(0);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->m_level = std::max(self->m_level, self->m_resident());
            },
            Qt::QueuedConnection);
    });
}

} // namespace lanque::engine

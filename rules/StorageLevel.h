#pragma once

#include <QtGlobal>

namespace lanque {

// What pages' storage may cost the process before the next page gets a fresh
// profile: more than this above the process's level.
inline constexpr qint64 StorageAllowanceKiB = 48 * 1024;

// The process's memory with no page's storage in it (its level), and when a
// new page gets a fresh profile: once the process holds more than the
// allowance above the level. Before the first page, what a page costs is
// taken to be the allowance; after that the level is the lowest seen when a
// page was to be made on a profile that has had one, and no less than what is
// left each time a profile has gone.
class StorageLevel final {
public:
    explicit StorageLevel(qint64 allowanceKiB = StorageAllowanceKiB)
        : m_allowanceKiB(allowanceKiB) {}

    // A page is to be made with the process at `residentKiB`, on a profile
    // that has had pages or not: whether it gets a fresh profile.
    bool freshProfileFor(qint64 residentKiB, bool profileHasHadPages);
    // A profile has gone, and what it held went back: the process is at `residentKiB`.
    void profileGone(qint64 residentKiB);

    qint64 levelKiB() const { return m_levelKiB; }

private:
    const qint64 m_allowanceKiB;
    qint64 m_levelKiB = -1; // none before the first page
};

} // namespace lanque

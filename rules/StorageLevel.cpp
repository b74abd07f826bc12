/*
 * Tracks a memory level that page creation sets and later only lowers, and that a departed profile
 * only raises.
 */
#include "rules/StorageLevel.h"

#include <algorithm>

namespace lanque {

bool StorageLevel::freshProfileFor(qint64 residentKiB, bool profileHasHadPages) {
    if (m_levelKiB < 0) {
        m_levelKiB = residentKiB + m_allowanceKiB;
        return false;
    }
    if (!profileHasHadPages)
        return false;
    // With the default allowance, a first page at 200000 KiB sets the level to 249152, so until
    // the level moves this holds only above 298304.
    if (residentKiB > m_levelKiB + m_allowanceKiB)
        return true;
    m_levelKiB = std::min(m_levelKiB, residentKiB);
    return false;
}

void StorageLevel::profileGone(qint64 residentKiB) {
    m_levelKiB = std::max(m_levelKiB, residentKiB);
}

} // namespace lanque

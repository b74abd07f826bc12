/*
 * Tracks one click's grant from its navigation's start through its page's arrival to its use or
 * loss. Each report must name the granted navigation, so a late one from an earlier click cannot
 * touch the current grant.
 */
#include "rules/HandOffGuard.h"

#include "rules/SchemePolicy.h"

#include <utility>

namespace lanque {

HandOffGuard::HandOffGuard(Clock now)
    : m_now(std::move(now)) {}

void HandOffGuard::grant(NavigationId navigation, QStringList schemes) {
    m_grant = Grant{navigation, std::move(schemes), std::nullopt};
    m_taken = false;
}

void HandOffGuard::arrived(NavigationId navigation) {
    if (m_grant && m_grant->navigation == navigation && !m_grant->arrivedAt)
        m_grant->arrivedAt = m_now();
}

void HandOffGuard::ended(NavigationId navigation) {
    // Once the page has arrived, the end of its navigation keeps the grant, since a refresh or
    // script may still use it.
    if (m_grant && m_grant->navigation == navigation && !m_grant->arrivedAt)
        m_grant.reset();
}

void HandOffGuard::ledElsewhere(NavigationId navigation) {
    if (m_grant && m_grant->navigation == navigation)
        m_grant.reset();
}

bool HandOffGuard::take(const QString &address) {
    // Never a scheme the click did not ask for, nor a page long after it arrived.
    if (!m_grant || !m_grant->schemes.contains(schemeOf(address)))
        return false;
    // Without an arrival there is no limit here; after one, exactly 5000 ms still passes and 5001
    // ms does not.
    if (m_grant->arrivedAt && m_now() - *m_grant->arrivedAt > HandOffAfterArrival)
        return false;
    m_grant.reset();
    m_taken = true;
    return true;
}

bool HandOffGuard::lapsed() const {
    if (m_taken)
        return false;
    return !m_grant || (m_grant->arrivedAt && m_now() - *m_grant->arrivedAt > HandOffAfterArrival);
}

} // namespace lanque

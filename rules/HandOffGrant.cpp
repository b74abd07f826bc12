/*
 * Holds at most one click's permission to open a desktop application, and judges its age by the
 * clock when asked, so no timer runs. A new grant replaces the old one, and reports carrying
 * another navigation's id change nothing. A successful take spends it.
 */
#include "rules/HandOffGrant.h"

#include "rules/SchemeRoute.h"

#include <utility>

namespace lanque {

HandOffGrant::HandOffGrant(Clock now)
    : m_now(std::move(now)) {}

void HandOffGrant::grant(NavigationId navigation, QStringList schemes) {
    m_grant = Grant{navigation, std::move(schemes), std::nullopt};
    m_taken = false;
}

void HandOffGrant::arrived(NavigationId navigation) {
    // Only the first arrival is stamped, so a repeated report cannot prolong the grant.
    if (m_grant && m_grant->navigation == navigation && !m_grant->arrivedAt)
        m_grant->arrivedAt = m_now();
}

void HandOffGrant::ended(NavigationId navigation) {
    if (m_grant && m_grant->navigation == navigation && !m_grant->arrivedAt)
        m_grant.reset();
}

void HandOffGrant::ledElsewhere(NavigationId navigation) {
    if (m_grant && m_grant->navigation == navigation)
        m_grant.reset();
}

bool HandOffGrant::take(const QString &address) {
    // Never a scheme the click did not ask for, nor a page long after it arrived.
    if (!m_grant || !m_grant->schemes.contains(schemeOf(address)))
        return false;
    if (m_grant->arrivedAt && m_now() - *m_grant->arrivedAt > HandOffAfterArrival)
        return false;
    m_grant.reset();
    m_taken = true;
    return true;
}

bool HandOffGrant::lapsed() const {
    // take leaves no grant behind, which would read as lapsed below, so a used one is told apart
    // first.
    if (m_taken)
        return false;
    return !m_grant || (m_grant->arrivedAt && m_now() - *m_grant->arrivedAt > HandOffAfterArrival);
}

} // namespace lanque

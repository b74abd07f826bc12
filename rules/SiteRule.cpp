/*
 * Decides whether an address is a web address on a listed site, comparing whole host labels.
 */
#include "rules/SiteRule.h"

#include <QUrl>

namespace lanque {

bool isWebScheme(const QString &scheme) {
    return scheme == u"http" || scheme == u"https";
}

bool hostIsOnSites(QStringView host, const QStringList &sites) {
    for (const QString &site : sites) {
        // "wpa.qq.com" has 10 characters and "qq.com" 6, so index 3 must be a dot. The size test
        // keeps that index from going negative.
        if (host == site || (host.size() > site.size() && host.endsWith(site) &&
                             host.at(host.size() - site.size() - 1) == u'.'))
            return true;
    }
    return false;
}

QString addressText(const QUrl &url) {
    return QString::fromUtf8(url.toEncoded());
}

bool isWebAddressOnSites(const QUrl &url, const QStringList &sites) {
    return url.isValid() && isWebScheme(url.scheme()) && hostIsOnSites(url.host(), sites);
}

} // namespace lanque

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class QUrl;

namespace lanque {

// The web: http and https, the only schemes a presence question or a pane's
// page is loaded over.
bool isWebScheme(const QString &scheme);

// Whether `host` (lower case, as the engine and Qt give it) is one of `sites`
// or a name under one of them: "wpa.qq.com" is on "qq.com", "evilqq.com" is
// not.
bool hostIsOnSites(QStringView host, const QStringList &sites);

// The address as it is sent and reported: the encoded form of `url`.
QString addressText(const QUrl &url);

// Whether `url` may be asked: a valid web address on the sites.
bool isWebAddressOnSites(const QUrl &url, const QStringList &sites);

} // namespace lanque

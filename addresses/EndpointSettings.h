#pragma once

#include <QString>
#include <QStringList>

namespace lanque {

// Service hosts, the maker's pages and the default numbers, fixed at build time.
struct EndpointSettings {
    QString QqPresenceHost;
    QString QqGroupHost;
    QString WangwangHost;
    QString TradeMessengerHost;
    QString WangwangImageHost;
    QString ReferrerSite;
    QString AboutPageAddress;
    QString AdPageAddress;
    QString DirectoryPageAddress;
    QString DefaultQqNumber;
    QString DefaultGroupNumber;
    // The character set the Wangwang and trade-messenger services read an account in.
    QString WangwangCharset;
    // The domains whose hosts the browser panes may reach; nothing else.
    QStringList ServiceSites;

    // The values this build was configured with.
    static EndpointSettings builtIn();
};

} // namespace lanque

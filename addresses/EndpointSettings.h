#pragma once

#include <QString>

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

    // The values this build was configured with.
    static EndpointSettings builtIn();
};

} // namespace lanque

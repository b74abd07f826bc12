#pragma once

// Settings and reach of the tests' builds: nothing here needs more than the rules.

#include "addresses/EndpointSettings.h"
#include "addresses/ServiceReach.h"

namespace lanque::test {

// The sites of the engine tests: their servers listen on 127.0.0.1; other
// loopback addresses (127.0.0.2) stand for the rest of the world.
inline ServiceReach loopbackSites() {
    // The services stand in on ports the system picks.
    return ServiceReach{.sites = {QStringLiteral("127.0.0.1")}, .ports = {{1024, 65535}}};
}

// Settings of a build for tests: hosts that can be told apart in an address.
inline EndpointSettings testSettings() {
    return EndpointSettings{
        .QqPresenceHost = QStringLiteral("qq-presence.test"),
        .QqGroupHost = QStringLiteral("qq-group.test"),
        .WangwangHost = QStringLiteral("wangwang.test:8081"),
        .TradeMessengerHost = QStringLiteral("trade.test"),
        .WangwangImageHost = QStringLiteral("images.test"),
        .ReferrerSite = QStringLiteral("maker.test"),
        .AboutPageAddress = QStringLiteral("http://maker.test/"),
        .AdPageAddress = QStringLiteral("http://ad.maker.test/"),
        .DirectoryPageAddress = QStringLiteral("http://maker.test/cn"),
        .DefaultQqNumber = QStringLiteral("100000001"),
        .DefaultGroupNumber = QStringLiteral("20000002"),
        .WangwangCharset = QStringLiteral("GB18030"),
        .ServiceSites = {QStringLiteral("qq-presence.test"), QStringLiteral("wangwang.test"),
                         QStringLiteral("trade.test"), QStringLiteral("images.test")},
    };
}

} // namespace lanque::test

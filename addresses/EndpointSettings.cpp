/*
 * Turns the constants configured at build time into one EndpointSettings value, which the address
 * builder and the reach rules read in place of the constants.
 */
#include "addresses/EndpointSettings.h"

#include "BuiltInSettings.h"

namespace lanque {

EndpointSettings EndpointSettings::builtIn() {
    // Each constant is read as UTF-8, so text beyond ASCII survives. ServiceSites is a single
    // string cut at spaces, and empty parts are dropped: two sites with a doubled space between
    // them and one at the end still give two entries.
    return EndpointSettings{
        .QqPresenceHost = QString::fromUtf8(built_in::QqPresenceHost),
        .QqGroupHost = QString::fromUtf8(built_in::QqGroupHost),
        .WangwangHost = QString::fromUtf8(built_in::WangwangHost),
        .TradeMessengerHost = QString::fromUtf8(built_in::TradeMessengerHost),
        .WangwangImageHost = QString::fromUtf8(built_in::WangwangImageHost),
        .ReferrerSite = QString::fromUtf8(built_in::ReferrerSite),
        .AboutPageAddress = QString::fromUtf8(built_in::AboutPageAddress),
        .AdPageAddress = QString::fromUtf8(built_in::AdPageAddress),
        .DirectoryPageAddress = QString::fromUtf8(built_in::DirectoryPageAddress),
        .DefaultQqNumber = QString::fromUtf8(built_in::DefaultQqNumber),
        .DefaultGroupNumber = QString::fromUtf8(built_in::DefaultGroupNumber),
        .WangwangCharset = QString::fromUtf8(built_in::WangwangCharset),
        .ServiceSites = QString::fromUtf8(built_in::ServiceSites).split(u' ', Qt::SkipEmptyParts),
    };
}

} // namespace lanque

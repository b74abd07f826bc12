#pragma once

#include "rules/Navigation.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace lanque {

using QuestionId = quint64;

// What a presence question got back from the service: the final answer
// after every redirect, or why there is none.
struct ServiceReply {
    // How the question ended: Loaded when an HTTP answer came, whatever its
    // status; Failed when none began (no connection, an unknown host, a close
    // before the answer); CutOff when its connection broke before its end;
    // TooManyHops past ReplyHopLimit; Refused when a hop led to another scheme
    // or off the service sites, which was not asked; TimedOut when no whole
    // answer came within the time limit; CutShort when a newer question took
    // its place.
    Ended outcome = Ended::Failed;
    QString reached;        // the last address asked, or the refused one
    int status = 0;         // the HTTP status of the final answer, also of one cut off
    QString contentType;    // its media type in lower case, without parameters
    QByteArray body;        // its first bytes, at most ReplyBodyLimit of them
    bool bodyWhole = false; // false for an answer longer than ReplyBodyLimit

    bool answeredWith2xx() const {
        return outcome == Ended::Loaded && status >= 200 && status < 300;
    }
};

} // namespace lanque

Q_DECLARE_METATYPE(lanque::ServiceReply)

#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace lanque {

using QuestionId = quint64;

// What a question answered by where an address leads got back: the final
// answer after every redirect, or why there is none.
struct Located {
    enum class Outcome {
        Answered,    // an HTTP answer came, whatever its status
        Failed,      // no answer began: no connection, an unknown host, a close before the answer
        CutOff,      // an answer began, and its connection broke before its end
        TooManyHops, // redirect after redirect, past LocatedHopLimit
        Refused,     // a hop led to another scheme or off the service sites; it was not asked
        TimedOut,    // no whole answer within the time limit
        CutShort,    // a newer question took its place
    };
    Outcome outcome = Outcome::Failed;
    QString reached;        // the last address asked, or the refused one
    int status = 0;         // the HTTP status of the final answer, also of one cut off
    QString contentType;    // its media type in lower case, without parameters
    QByteArray body;        // its first bytes, at most LocatedBodyLimit of them
    bool bodyWhole = false; // false for an answer longer than LocatedBodyLimit

    bool answeredWith2xx() const {
        return outcome == Outcome::Answered && status >= 200 && status < 300;
    }
};

} // namespace lanque

Q_DECLARE_METATYPE(lanque::Located)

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
        Answered, // an HTTP answer came, whatever its status
        Failed,   // no answer: refused connection, unknown host, a reply cut off, too many hops
        Refused,  // a hop led to another scheme or off the service sites; it was not asked
        TimedOut, // no answer within the time limit
        CutShort, // a newer question took its place
    };
    Outcome outcome = Outcome::Failed;
    QString reached;     // the last address asked, or the refused one
    int status = 0;      // the HTTP status of the final answer
    QString contentType; // its media type in lower case, without parameters
    QByteArray body;     // its first bytes, at most LocatedBodyLimit of them
    bool bodyWhole = false;

    bool answeredWith2xx() const {
        return outcome == Outcome::Answered && status >= 200 && status < 300;
    }
};

} // namespace lanque

Q_DECLARE_METATYPE(lanque::Located)

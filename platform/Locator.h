#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>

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

// Enough for any status picture; a longer answer is not read further.
inline constexpr qsizetype LocatedBodyLimit = 1024 * 1024;
inline constexpr int LocatedHopLimit = 20;
// A question that has no answer this long after it was asked fails.
inline constexpr std::chrono::milliseconds LocatedTimeLimit = std::chrono::seconds(15);

// Asks an address without a page: no script, no renderer, nothing stored.
// One question at a time: a new one cuts short the one under way. Every
// question is reported exactly once by Answered, never from inside Locate.
class Locator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QuestionId Locate(const QString &address) = 0;

Q_SIGNALS:
    void Answered(lanque::QuestionId id, const lanque::Located &answer);
};

} // namespace lanque

Q_DECLARE_METATYPE(lanque::Located)

#pragma once

#include "rules/ServiceReply.h"

#include <QObject>
#include <QString>
#include <chrono>

namespace lanque {

// Enough for any status picture; a longer answer is not read further.
inline constexpr qsizetype ReplyBodyLimit = 1024 * 1024;
// What is read off the wire for one answer: a body under ReplyBodyLimit in
// any coding comes to less (deflate adds 5 bytes to 64 KiB at worst), so only
// an answer over the limit, or one that inflates to nothing, reaches it.
inline constexpr qsizetype ReplyWireLimit = ReplyBodyLimit + 64 * 1024;
inline constexpr int ReplyHopLimit = 20;
// A question that has no answer this long after it was asked fails.
inline constexpr std::chrono::milliseconds QuestionTimeLimit = std::chrono::seconds(15);

// Asks an address without a page: no script, no renderer, nothing stored.
// One question at a time: a new one cuts short the one under way. Every
// question is reported exactly once by answered, never from inside ask().
class PresenceAsker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QuestionId ask(const QString &address) = 0;

Q_SIGNALS:
    void answered(lanque::QuestionId id, const lanque::ServiceReply &answer);
};

} // namespace lanque

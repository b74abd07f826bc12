#pragma once

#include "rules/Located.h"

#include <QObject>
#include <QString>
#include <chrono>

namespace lanque {

// Enough for any status picture; a longer answer is not read further.
inline constexpr qsizetype LocatedBodyLimit = 1024 * 1024;
// What is read off the wire for one answer: a body under LocatedBodyLimit in
// any coding comes to less (deflate adds 5 bytes to 64 KiB at worst), so only
// an answer over the limit, or one that inflates to nothing, reaches it.
inline constexpr qsizetype LocatedWireLimit = LocatedBodyLimit + 64 * 1024;
inline constexpr int LocatedHopLimit = 20;
// A question that has no answer this long after it was asked fails.
inline constexpr std::chrono::milliseconds LocatedTimeLimit = std::chrono::seconds(15);

// Asks an address without a page: no script, no renderer, nothing stored.
// One question at a time: a new one cuts short the one under way. Every
// question is reported exactly once by answered, never from inside locate().
class Locator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QuestionId locate(const QString &address) = 0;

Q_SIGNALS:
    void answered(lanque::QuestionId id, const lanque::Located &answer);
};

} // namespace lanque

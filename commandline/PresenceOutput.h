#pragma once

#include "watch/WangwangBatch.h"

#include <QDateTime>
#include <cstdio>
#include <optional>

namespace lanque {

// Writes an account's answer on a line of its own, as text
// (ACCOUNT<TAB>STATUS, then <TAB>TIME when it says when) or as one JSON object.
// A write that fails ends all writing: one line on standard error says why,
// except for a pipe whose reader has left, which expects nothing more.
class PresenceOutput final {
public:
    PresenceOutput(std::FILE *out, bool json);

    // False once writing has failed.
    bool write(const QString &account, const AccountAnswer &answer,
               const std::optional<QDateTime> &at = std::nullopt);
    bool failed() const { return m_failed; }

    static QString statusWord(PresenceAnswer presence);

private:
    std::FILE *const m_out;
    const bool m_json;
    bool m_failed = false;
};

} // namespace lanque

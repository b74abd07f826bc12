#pragma once

// Answers to presence questions, as a locator gives them: for the rules' own
// tests and the fakes alike.

#include "rules/Located.h"

namespace lanque::test {

// An HTTP answer at `reached`.
inline Located answeredAt(const QString &reached, int status = 200,
                          const QString &contentType = QStringLiteral("image/gif"),
                          const QByteArray &body = "GIF89a") {
    return Located{.outcome = Located::Outcome::Answered,
                   .reached = reached,
                   .status = status,
                   .contentType = contentType,
                   .body = body,
                   .bodyWhole = true};
}

// No answer, the question having got as far as `reached`.
inline Located failedAt(const QString &reached,
                        Located::Outcome outcome = Located::Outcome::Failed) {
    Located answer;
    answer.outcome = outcome;
    answer.reached = reached;
    return answer;
}

} // namespace lanque::test

#pragma once

// Answers to presence questions, as a asker gives them: for the rules' own
// tests and the fakes alike.

#include "rules/ServiceReply.h"

namespace lanque::test {

// An HTTP answer at `reached`.
inline ServiceReply answeredAt(const QString &reached, int status = 200,
                               const QString &contentType = QStringLiteral("image/gif"),
                               const QByteArray &body = "GIF89a") {
    return ServiceReply{.outcome = Ended::Loaded,
                        .reached = reached,
                        .status = status,
                        .contentType = contentType,
                        .body = body,
                        .bodyWhole = true};
}

// No answer, the question having got as far as `reached`.
inline ServiceReply failedAt(const QString &reached, Ended outcome = Ended::Failed) {
    ServiceReply answer;
    answer.outcome = outcome;
    answer.reached = reached;
    return answer;
}

} // namespace lanque::test

#pragma once

#include "addresses/ServiceReach.h"
#include "gate/GateReach.h"
#include "platform/PresenceAsker.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
namespace lanque {
class BoundedInflater;
}
class QNetworkReply;

namespace lanque {

// Asks with Qt Network, following redirects itself, hop by hop, under the
// panes' rules: http and https only, every hop on the service sites and a
// port of the reach, at most ReplyHopLimit of them, one time limit for the
// whole question. No cookie is sent or kept, nothing is cached. Where the
// connections go beyond that is `network`'s: the module's goes through its gate.
class NetworkAsker final : public PresenceAsker {
    Q_OBJECT
public:
    // `network` is made on the first question, so nothing of the network
    // stack is set up before a question needs it.
    NetworkAsker(std::function<QNetworkAccessManager &()> network, const ServiceReach &reach,
                 std::chrono::milliseconds timeLimit = QuestionTimeLimit,
                 QObject *parent = nullptr);
    ~NetworkAsker() override;

    QuestionId ask(const QString &address) override;

private:
    // Whether a hop to `url` may be asked at all.
    bool mayAsk(const QUrl &url) const;
    void ask(const QUrl &url);
    // Takes in what has come of the body; false once it is past the limit.
    bool takeBody();
    void onReadyRead();
    void onFinished();
    void end(Ended outcome);
    // Asks where a redirect leads, if `reply` is one; false when it is none.
    bool followRedirect(const QNetworkReply &reply);
    void letGoOfReply();

    std::function<QNetworkAccessManager &()> m_network;
    const gate::GateReach m_reach;
    QTimer m_timeLimit;
    QuestionId m_lastId = 0;
    // The question under way, if any.
    QuestionId m_asking = 0;
    int m_hops = 0;
    ServiceReply m_answer;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<BoundedInflater> m_inflater; // the body of the hop under way
    qsizetype m_wireBytes = 0;                   // of that body, as it came
};

} // namespace lanque

#include "presence/module/NetworkAsker.h"

#include "addresses/ServiceLanguages.h"
#include "presence/module/BoundedInflater.h"
#include "rules/SiteRule.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <utility>

namespace lanque {

namespace {

// What the panes' engine sends for a navigation, so that a service answers a
// question as it would answer the pane.
const QByteArray UserAgent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "QtWebEngine/6.4.2 Chrome/102.0.5005.177 Safari/537.36";
const QByteArray NavigationAccept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,"
    "image/apng,*/*;q=0.8,application/signed-exchange;v=b3;q=0.9";

// An error of the HTTP answer itself (404, 500, ...): the answer came whole.
bool isAnHttpAnswer(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::NoError ||
           (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

QString mediaType(const QNetworkReply &reply) {
    return reply.header(QNetworkRequest::ContentTypeHeader)
        .toString()
        .section(u';', 0, 0)
        .trimmed()
        .toLower();
}

} // namespace

NetworkAsker::NetworkAsker(std::function<QNetworkAccessManager &()> network,
                           const ServiceReach &reach, std::chrono::milliseconds timeLimit,
                           QObject *parent)
    : PresenceAsker(parent)
    , m_network(std::move(network))
    , m_reach(reach.sites, reach.ports) {
    m_timeLimit.setSingleShot(true);
    m_timeLimit.setInterval(timeLimit);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] { end(Ended::TimedOut); });
}

NetworkAsker::~NetworkAsker() {
    letGoOfReply();
}

QuestionId NetworkAsker::ask(const QString &address) {
    if (m_asking)
        end(Ended::CutShort);
    m_asking = ++m_lastId;
    m_hops = 0;
    m_answer = ServiceReply{};
    m_timeLimit.start();
    const QUrl url(address, QUrl::StrictMode);
    if (!mayAsk(url)) {
        m_answer.reached = address;
        const QuestionId id = m_asking;
        end(Ended::Refused);
        return id;
    }
    ask(url);
    return m_asking;
}

bool NetworkAsker::mayAsk(const QUrl &url) const {
    return url.isValid() && isWebScheme(url.scheme()) &&
           m_reach.mayAsk(url.host(), quint16(url.port(url.scheme() == u"https" ? 443 : 80)));
}

void NetworkAsker::ask(const QUrl &url) {
    // Each hop's answer stands alone: a redirect's own page is no part of the next.
    m_answer = ServiceReply{};
    m_answer.reached = addressText(url);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Qt Network has no cache here, so nothing is kept and nothing is asked of one.
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    request.setRawHeader("Accept", NavigationAccept);
    request.setRawHeader("Accept-Language", ServiceLanguages);
    request.setRawHeader("Upgrade-Insecure-Requests", "1");
    // Asked for here, so that Qt Network leaves the body as it came: it is
    // inflated under the program's own limit, whatever it would come to.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    m_reply = m_network().get(request);
    m_inflater.reset();
    m_wireBytes = 0;
    // Qt Network would otherwise take in as much as the peer sends. Never
    // less than a whole answer: a reply that stops reading loses the end of
    // its body when the gate closes the tunnel meanwhile (Qt's SOCKS client
    // drops what it holds), so a full buffer must mean a body past the limit.
    m_reply->setReadBufferSize(ReplyWireLimit + 1);
    connect(m_reply, &QNetworkReply::readyRead, this, &NetworkAsker::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &NetworkAsker::onFinished);
}

bool NetworkAsker::takeBody() {
    if (!m_inflater)
        m_inflater = std::make_unique<BoundedInflater>(m_reply->rawHeader("Content-Encoding"),
                                                       ReplyBodyLimit);
    while (m_reply->bytesAvailable() > 0 && m_wireBytes <= ReplyWireLimit) {
        const QByteArray piece = m_reply->read(64 * 1024);
        m_wireBytes += piece.size();
        if (!m_inflater->feed(piece))
            break;
    }
    m_answer.body = m_inflater->bytes();
    return !m_inflater->overLimit() && !m_inflater->broken() && m_wireBytes <= ReplyWireLimit;
}

void NetworkAsker::onReadyRead() {
    // A redirect's body is no answer: it is not read, and the next hop is asked.
    if (followRedirect(*m_reply))
        return;
    if (takeBody())
        return;
    // Longer than any answer that is read, or no body of its coding: the rest
    // is left unread, and the connection goes.
    m_answer.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_answer.contentType = mediaType(*m_reply);
    end(Ended::Loaded);
}

void NetworkAsker::onFinished() {
    QNetworkReply *reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return end(Ended::Failed);
    if (!isAnHttpAnswer(reply->error())) {
        // The answer began, and its connection broke before its end.
        m_answer.status = status;
        return end(Ended::CutOff);
    }
    if (followRedirect(*reply))
        return;
    m_answer.bodyWhole = takeBody() && reply->atEnd();
    m_answer.status = status;
    m_answer.contentType = mediaType(*reply);
    end(Ended::Loaded);
}

bool NetworkAsker::followRedirect(const QNetworkReply &reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status < 300 || status >= 400 || location.isEmpty())
        return false;
    const QUrl next = reply.url().resolved(location);
    letGoOfReply();
    if (++m_hops > ReplyHopLimit) {
        m_answer.reached = addressText(next);
        end(Ended::TooManyHops);
    } else if (!mayAsk(next)) {
        m_answer.reached = addressText(next);
        end(Ended::Refused);
    } else {
        ask(next);
    }
    return true;
}

void NetworkAsker::letGoOfReply() {
    if (!m_reply)
        return;
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void NetworkAsker::end(Ended outcome) {
    letGoOfReply();
    m_timeLimit.stop();
    const QuestionId id = std::exchange(m_asking, 0);
    ServiceReply answer = std::exchange(m_answer, ServiceReply{});
    answer.outcome = outcome;
    if (outcome != Ended::Loaded) {
        if (outcome != Ended::CutOff)
            answer.status = 0;
        answer.contentType.clear();
        answer.body.clear();
        answer.bodyWhole = false;
    }
    // Never from inside ask(): its caller is not ready for the answer yet.
    QMetaObject::invokeMethod(
        this, [this, id, answer] { Q_EMIT answered(id, answer); }, Qt::QueuedConnection);
}

} // namespace lanque

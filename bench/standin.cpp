// A stand-in of the QQ and Wangwang services on 127.0.0.1 that answers every
// request after a fixed delay. Prints its port, then serves until killed.
//   bench_standin DELAY_MS
#include "addresses/EndpointSettings.h"
#include "tests/support/LoopbackServer.h"

#include <QCoreApplication>
#include <cstdio>

using lanque::test::LoopbackServer;

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    const int delayMs = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    const QByteArray qqImage = lanque::test::solidPng(77, 22, Qt::darkGreen);
    const QByteArray wangwangImage = lanque::test::solidPng(77, 19, Qt::darkGreen);
    // Asked as a proxy (an absolute address), it answers for the built-in
    // hosts, and sends the presence service on to the built-in image host.
    const QByteArray imageHost =
        "http://" + lanque::EndpointSettings::builtIn().WangwangImageHost.toLatin1();
    LoopbackServer server([&](const QByteArray &asked) {
        const bool proxied = asked.startsWith("http://");
        const QByteArray target = proxied ? asked.mid(asked.indexOf('/', 7)) : asked;
        const QByteArray path = target.split('?').first();
        // Chats: number 1 goes to the client by the server's redirect, 2 by
        // its page's script; any other is an ordinary page.
        if (path == "/msgrd") {
            LoopbackServer::Response chat =
                target.contains("Uin=1&")   ? LoopbackServer::redirect("tencent://message/?uin=1")
                : target.contains("Uin=2&") ? LoopbackServer::page(
                                                  "<script>location = 'tencent://message/?uin=2'"
                                                  "</script>")
                                            : LoopbackServer::page("<p>chat</p>");
            chat.delayMs = delayMs;
            return chat;
        }
        LoopbackServer::Response response =
            path == "/online.ww" ? LoopbackServer::redirect(proxied ? imageHost + "/online.gif"
                                                                    : "/online.gif")
                                 : LoopbackServer::image(path == "/pa" ? qqImage : wangwangImage);
        response.delayMs = delayMs;
        return response;
    });
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

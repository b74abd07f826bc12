#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace lanque {

std::optional<int> answerCommandLine(int argc, char *argv[]) {
    if (argc <= 1)
        return std::nullopt;
    // A core application only, for the parser: no display is needed.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lanque"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LANQUE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("蓝鹊在线聊天工具: QQ and Wangwang presence, chats and messages, and the "
                       "MSN, Yahoo and Skype applications, in one small window."));
    // Not Qt's own help option: its --help-all lists Qt's options, which
    // this parser would then refuse.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "lanque: %s Try lanque --help.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("lanque %s\n", LANQUE_VERSION);
        return 0;
    }
    return std::nullopt;
}

} // namespace lanque

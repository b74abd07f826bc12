#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace lanque::test {

// The environment for the real program on `platform`, read over the
// accessibility bus, whose every question goes through `proxy` (the test's
// stand-in for the services): no other proxy setting, no scale of the test's.
inline QProcessEnvironment programBehindProxy(const QString &platform, const QString &proxy) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    for (const char *name : {"no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY", "https_proxy",
                             "QT_SCALE_FACTOR", "QT_LOGGING_RULES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("http_proxy"), proxy);
    return environment;
}

} // namespace lanque::test

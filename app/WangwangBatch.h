#pragma once

#include "addresses/ServiceAddresses.h"
#include "rules/Located.h"

#include "platform/PresenceHost.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

namespace lanque {

// Asks the Wangwang presence service about many accounts, as the window asks
// about one (the same address, loader and rule), a few at a time, and prints
// one line for each in the order given as soon as it and every one before it
// have their answer.
class WangwangBatch final : public QObject {
    Q_OBJECT
public:
    // Questions under way at once: politeness first, then speed.
    static constexpr int AtOnce = 4;

    WangwangBatch(const EndpointSettings &settings, QStringList accounts, bool json, std::FILE *out,
                  QObject *parent = nullptr);
    ~WangwangBatch() override;

    // Starts the questions; `finished` comes once every account is printed.
    void start();
    // 0 when every account was answered online or offline, 1 when any failed.
    int exitCode() const { return m_anyFailed ? 1 : 0; }

Q_SIGNALS:
    void finished();

private:
    struct Result {
        QString status;
        Located answer;
    };
    void askNext(int slot);
    void printReady();

    const ServiceAddresses m_addresses;
    // What the presence rule compares every answer with.
    const QStringList m_offlineImages;
    const QStringList m_imagePrefixes;
    const QStringList m_accounts;
    const bool m_json;
    std::FILE *const m_out;
    PresenceHost m_presence;
    // Declared after their host, so they go first.
    std::vector<std::unique_ptr<Locator>> m_locators;
    QList<int> m_asking; // by slot: the account it asks about, or -1
    QList<std::optional<Result>> m_results;
    int m_nextToAsk = 0;
    int m_nextToPrint = 0;
    bool m_anyFailed = false;
};

} // namespace lanque

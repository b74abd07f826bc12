/*
 * Gives the window real engine panes and network askers, while its clock and message box are fakes
 * and its desktop and notifier are fakes by default. The create functions read the limits and
 * `desktop` when called, so a test sets these before the window is wired. The caller owns what is
 * created; the pointers kept here for tests dangle once the caller destroys it.
 */
#pragma once

#include "engine/host/EngineHost.h"
#include "engine/host/EnginePane.h"
#include "presence/module/NetworkAsker.h"
#include "tests/support/FakePlatform.h"

#include <QNetworkAccessManager>

namespace lanque::test {

// The real browser panes, with the message box recorded and the desktop
// recorded unless a test gives it another.
class EnginePlatform final : public Platform {
public:
    std::unique_ptr<BrowserPane> createVisiblePane(QWidget *host) override {
        // The clock is spelled out only to reach the picture budget after it; the hidden pane
        // takes the defaults for both, so `pictureBudget` does not affect it.
        auto pane = std::make_unique<EnginePane>(engine, *desktop, host, timeLimit, idleLimit,
                                                 &std::chrono::steady_clock::now, pictureBudget);
        visiblePane = pane.get();
        return pane;
    }
    std::unique_ptr<BrowserPane> createHiddenPane() override {
        auto pane = std::make_unique<EnginePane>(engine, *desktop, nullptr, timeLimit, idleLimit);
        hiddenPane = pane.get();
        return pane;
    }
    std::unique_ptr<PresenceAsker> createAsker() override {
        // The askers share one network manager through the captured `this`, so this platform must
        // outlive them.
        auto asker =
            std::make_unique<NetworkAsker>([this]() -> QNetworkAccessManager & { return network; },
                                           loopbackSites(), presenceLimit);
        askers.append(asker.get());
        return asker;
    }
    std::unique_ptr<RoundClock> createRoundClock() override { return FakeRoundClock::made(clock); }
    ShellOpen &shellOpen() override { return *desktop; }
    OnlineNotifier &onlineNotifier() override { return *notifier; }
    InfoBox &infoBox() override { return infoBoxes; }
    const NumericTest &numericTest() const override { return numbers; }

    FakeShellOpen shell;
    // Redirecting this after a pane is made changes shellOpen() but not the object that pane was
    // given.
    ShellOpen *desktop = &shell;
    FakeInfoBox infoBoxes;
    FakeRoundClock *clock = nullptr;
    FakeNotifier fakeNotifier;
    OnlineNotifier *notifier = &fakeNotifier;
    FakeNumericTest numbers;
    EngineHost engine{EngineHost::installedProgramPath(), test::loopbackSites()};
    QNetworkAccessManager network;
    std::chrono::milliseconds timeLimit = NavigationTimeLimit;
    std::chrono::milliseconds presenceLimit = QuestionTimeLimit;
    std::chrono::milliseconds idleLimit = PageIdleLimit;
    std::chrono::milliseconds pictureBudget = PictureDecodeBudget;
    QList<NetworkAsker *> askers; // the QQ panel's, then the Wangwang panel's
    EnginePane *visiblePane = nullptr;
    EnginePane *hiddenPane = nullptr;
};

} // namespace lanque::test

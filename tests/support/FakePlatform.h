#pragma once

#include "addresses/EndpointSettings.h"
#include "platform/Platform.h"
#include "tests/support/ServiceReplies.h"
#include "tests/support/TestSettings.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <algorithm>

class QWidget;

namespace lanque::test {

// Records every notice and picture it is to show.
class FakeDisplay final : public PaneDisplay {
public:
    void showNotice(const QString &text) override { notices.append(text); }
    void showPicture(const QByteArray &picture) override {
        pictures.append(picture);
        if (picture.startsWith("not a picture"))
            Q_EMIT noPicture();
    }

    QStringList notices;
    QList<QByteArray> pictures;
};

// Time passes when the test says; a wake comes when the test fires it.
class FakeRoundClock final : public RoundClock {
public:
    std::chrono::steady_clock::time_point now() const override { return at; }
    void wakeIn(std::chrono::milliseconds delay) override {
        wakes.append(delay);
        waiting = true;
    }
    void cancel() override {
        cancelled = true;
        waiting = false;
    }
    // The wake asked for has come.
    void fire() {
        waiting = false;
        Q_EMIT due();
    }

    // A new one, kept in `kept` for the test to drive.
    static std::unique_ptr<RoundClock> made(FakeRoundClock *&kept) {
        auto clock = std::make_unique<FakeRoundClock>();
        kept = clock.get();
        return clock;
    }

    std::chrono::steady_clock::time_point at{};
    QList<std::chrono::milliseconds> wakes;
    bool waiting = false;
    bool cancelled = false;
};

// Records every account it is to tell of and every window that asks for
// attention; a notification is shown, or not, as `canShow` says.
class FakeNotifier final : public OnlineNotifier {
public:
    void notifyOnline(const QString &account, std::function<void(bool shown)> shown) override {
        told.append(account);
        // Later, as the desktop's service answers.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [shown, canShow = canShow] { shown(canShow); },
            Qt::QueuedConnection);
    }
    void askForAttention(QWidget *window) override { attention.append(window); }

    bool canShow = true;
    QStringList told;
    QList<QWidget *> attention;
};

// Records every address it is sent to; completions are raised by the test.
class FakePane final : public BrowserPane {
public:
    NavigationId Navigate(const QString &address, const QStringList &mayLeadTo = {}) override {
        navigations.append(address);
        leads.append(mayLeadTo);
        return ++lastId;
    }
    PaneDisplay &display() override { return shown; }
    bool hasEngineStopped() const override { return stopped; }
    void prepare() override { ++prepared; }
    // As the engine's pane does: a navigation that ends as EngineStopped
    // comes from an engine that has stopped.
    void complete(NavigationId id, const QString &reached, Ended ended = Ended::Loaded) {
        stopped = stopped || ended == Ended::EngineStopped;
        Q_EMIT NavigateComplete2(id, reached, ended);
    }
    // As the engine's pane does when the desktop could not open where the
    // navigation led: why, then the navigation's end.
    void failHandOff(NavigationId id, const HandOff &answer, const QString &address) {
        Q_EMIT handOffFailed(id, answer);
        Q_EMIT NavigateComplete2(id, address, Ended::NotOpened);
    }
    // As the engine's pane does when a navigation's chance to reach its
    // application is over, unused.
    void handNothingOff(NavigationId id) { Q_EMIT handedOffNothing(id); }
    void stopEngine() {
        stopped = true;
        Q_EMIT engineStopped();
    }

    QStringList navigations;
    QList<QStringList> leads; // where each navigation may lead
    FakeDisplay shown;
    NavigationId lastId = 0;
    bool stopped = false;
    int prepared = 0; // times a person was about to click for a page
};

// Records every question; answers are given by the test.
class FakeAsker final : public PresenceAsker {
public:
    QuestionId ask(const QString &address) override {
        asked.append(address);
        return ++lastId;
    }
    void answer(QuestionId id, const ServiceReply &answer) { Q_EMIT answered(id, answer); }
    static ServiceReply answeredWith(const QString &reached, int status = 200,
                                     const QString &contentType = QStringLiteral("image/gif"),
                                     const QByteArray &body = "GIF89a") {
        return answeredAt(reached, status, contentType, body);
    }
    static ServiceReply failed(const QString &reached, Ended outcome = Ended::Failed) {
        return failedAt(reached, outcome);
    }

    QStringList asked;
    QuestionId lastId = 0;
};

// Records every address; each is answered with `answer`, and what the
// desktop would tell of it later can be told with failLater().
class FakeShellOpen final : public ShellOpen {
public:
    HandOff open(const QString &address, LaterFailure laterFailure) override {
        opened.append(address);
        laterFailures.append(std::move(laterFailure));
        return answer;
    }
    // The application started for address `index` gave up at once.
    void failLater(qsizetype index, const QString &application) {
        if (const LaterFailure &failure = laterFailures.at(index))
            failure(HandOff(HandOff::Outcome::QuitAtOnce, application));
    }
    QStringList opened;
    HandOff answer;
    QList<LaterFailure> laterFailures;
};

class FakeInfoBox final : public InfoBox {
public:
    struct Shown {
        QWidget *owner;
        QString prompt;
        QString title;
    };
    void show(QWidget *owner, const QString &prompt, const QString &title) override {
        shown.append({owner, prompt, title});
    }
    QStringList prompts() const {
        QStringList said;
        for (const Shown &box : shown)
            said.append(box.prompt);
        return said;
    }
    QList<Shown> shown;
};

// Digits alone are a number; it records every text it is handed.
class FakeNumericTest final : public NumericTest {
public:
    bool isNumeric(const QString &text) const override {
        asked.append(text);
        return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                              [](QChar c) { return c >= u'0' && c <= u'9'; });
    }
    mutable QStringList asked;
};

class FakePlatform final : public Platform {
public:
    std::unique_ptr<BrowserPane> createVisiblePane(QWidget *) override {
        auto pane = std::make_unique<FakePane>();
        visiblePane = pane.get();
        return pane;
    }
    std::unique_ptr<BrowserPane> createHiddenPane() override {
        auto pane = std::make_unique<FakePane>();
        hiddenPane = pane.get();
        return pane;
    }
    std::unique_ptr<PresenceAsker> createAsker() override {
        auto asker = std::make_unique<FakeAsker>();
        askers.append(asker.get());
        return asker;
    }
    std::unique_ptr<RoundClock> createRoundClock() override { return FakeRoundClock::made(clock); }
    ShellOpen &shellOpen() override { return shell; }
    OnlineNotifier &onlineNotifier() override { return notifier; }
    InfoBox &infoBox() override { return infoBoxes; }
    const NumericTest &numericTest() const override { return numbers; }

    FakePane *visiblePane = nullptr;
    FakePane *hiddenPane = nullptr;
    QList<FakeAsker *> askers; // the QQ panel's, the Wangwang panel's, then a watch's
    FakeRoundClock *clock = nullptr;
    FakeNotifier notifier;
    FakeShellOpen shell;
    FakeInfoBox infoBoxes;
    FakeNumericTest numbers;
};

// What the window says once the engine has stopped, as the tests expect it
// word for word.
inline const QString EngineStoppedText = QStringLiteral("浏览组件已停止，请重启程序");

} // namespace lanque::test

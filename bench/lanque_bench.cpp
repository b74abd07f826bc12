// The real window, started as the program starts it, with its services on a
// stand-in host given on the command line.
//   lanque_bench start | idle
//   lanque_bench queries HOST        memory after one QQ and one Wangwang query
//   lanque_bench message HOST        memory after a Wangwang message, and after
//                                    its page stood idle past its limit and the
//                                    engine process ended; the longest the event
//                                    loop was held meanwhile
//   lanque_bench stalls HOST NUMBER  the longest the event loop is held while the
//                                    engine gets ready on intent, a chat, the
//                                    engine process killed, and the next chat
//   lanque_bench handoff HOST NUMBER RUNS RECORD [IDLE]
//                                    milliseconds from each click of 临时聊天 until
//                                    the desktop's handler has written to RECORD;
//                                    with IDLE, the last run follows the idle
//                                    release and the engine process's end, the
//                                    pointer resting on the button 300 ms first;
//                                    own_ms: each click to the program's call of
//                                    the desktop's open action
//   lanque_bench handoff-rest HOST NUMBER RUNS RECORD
//                                    the same, the pointer resting on the button
//                                    300 ms before the first click
//   lanque_bench msn HOST ACCOUNT RUNS RECORD
//                                    the same for 点这里和我MSN 聊天
//   lanque_bench warm-up             the longest the event loop is held while
//                                    the engine gets ready for 临时聊天
//   lanque_bench presence HOST RUNS  milliseconds from each click of 查询是否在线
//                                    until the status text is set
#include "addresses/EndpointSettings.h"
#include "app/RealPlatform.h"
#include "app/StartUp.h"
#include "app/WindowWiring.h"
#include "app/frmCX.h"
#include "bench/Probe.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopShellOpen.h"
#include "engine/host/EngineHost.h"
#include "engine/host/EnginePane.h"
#include "presence/PresenceHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTranslator>
#include <csignal>

using namespace lanque;

namespace {

// The desktop's open action, noting when the program calls it.
class TimedShellOpen final : public ShellOpen {
public:
    HandOff open(const QString &address, LaterFailure laterFailure) override {
        if (called)
            called();
        return m_desktop.open(address, std::move(laterFailure));
    }
    std::function<void()> called;

private:
    DesktopShellOpen m_desktop;
};

// The real platform's parts, keeping hold of the presence questions so the
// benchmark can listen to their answers after the window does, and timing the
// program's call of the desktop's open action.
class WatchedPlatform final : public Platform {
public:
    explicit WatchedPlatform(const EndpointSettings &settings)
        : m_reach(serviceReachFor(settings))
        , m_engine(EngineHost::installedProgramPath(), m_reach) {}
    std::unique_ptr<BrowserPane> createVisiblePane(QWidget *host) override {
        auto pane = std::make_unique<EnginePane>(m_engine, desktop, host);
        visiblePane = pane.get();
        return pane;
    }
    std::unique_ptr<BrowserPane> createHiddenPane() override {
        auto pane = std::make_unique<EnginePane>(m_engine, desktop, nullptr);
        hiddenPane = pane.get();
        return pane;
    }
    std::unique_ptr<PresenceAsker> createAsker() override {
        auto asker = m_presence.createAsker(m_reach);
        askers.append(asker.get());
        return asker;
    }
    std::unique_ptr<RoundClock> createRoundClock() override {
        return std::make_unique<SteadyRoundClock>();
    }
    ShellOpen &shellOpen() override { return desktop; }
    OnlineNotifier &onlineNotifier() override { return m_notifier; }
    InfoBox &infoBox() override { return m_infoBox; }
    const NumericTest &numericTest() const override { return m_numbers; }

    const EngineHost &engine() const { return m_engine; }

    TimedShellOpen desktop;
    QList<PresenceAsker *> askers; // the QQ panel's, then the Wangwang panel's
    BrowserPane *visiblePane = nullptr;
    BrowserPane *hiddenPane = nullptr;

private:
    const ServiceReach m_reach;
    PresenceHost m_presence;
    EngineHost m_engine;
    MessageInfoBox m_infoBox;
    DesktopNotifier m_notifier;
    LocaleNumberCheck m_numbers{QLocale::system()};
};

// The longest the event loop has been held so far, from a timer that asks
// every millisecond.
class LoopWatch final : public QObject {
public:
    explicit LoopWatch(QObject *parent)
        : QObject(parent) {
        m_ticks.setInterval(1);
        connect(&m_ticks, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_between.nsecsElapsed() / 1e6);
            m_between.start();
        });
        m_between.start();
        m_ticks.start();
    }
    double longest() const { return m_longest; }
    // The benchmark's own look at /proc just held the loop: that is not counted.
    void forgetTheLast() { m_between.start(); }

private:
    QTimer m_ticks;
    QElapsedTimer m_between;
    double m_longest = 0;
};

// How long the engine takes to end once the panes are idle: the page's idle
// limit, the engine's own, and its way out.
constexpr auto EngineEnded = PageIdleLimit + std::chrono::seconds(6);

} // namespace

int main(int argc, char *argv[]) {
    prepareStartEnvironment(runningAsRoot());
    QApplication application(argc, argv);
    QTranslator toolkitTexts;
    speakChineseInTheToolkit(application, toolkitTexts);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("start");
    const QString host = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("127.0.0.1:9");
    const bool handOff = mode == u"handoff" || mode == u"handoff-rest" || mode == u"msn";
    const int runsAt = handOff ? 4 : 3;
    const int runs = argc > runsAt ? QString::fromLatin1(argv[runsAt]).toInt() : 1;

    EndpointSettings settings = EndpointSettings::builtIn();
    settings.QqPresenceHost = host;
    settings.WangwangHost = host;
    settings.WangwangImageHost = host;
    settings.ServiceSites = {QStringLiteral("127.0.0.1")};

    WatchedPlatform platform(settings);
    frmCX window;
    const WindowWiring wiring(window, settings, platform);
    const WindowModel &c = window.model();

    QElapsedTimer clock;
    QList<double> times;
    bool qqShown = false;
    bool wangwangAnswered = false;
    bool reporting = false;
    const auto reportWhenBothDone = [&] {
        if (qqShown && wangwangAnswered && !reporting) {
            reporting = true;
            QTimer::singleShot(2000, [] { bench::reportMemory(); });
        }
    };
    const auto query = [&] {
        c.cmbTaobao->setEditText(QStringLiteral("seller%1").arg(times.size() % 2));
        clock.start();
        c.cmdTchaxun->click();
    };
    QObject::connect(platform.askers.at(1), &PresenceAsker::answered, [&] {
        if (c.lblTStatus->text() == u"检查ing...")
            return;
        if (mode == u"queries") {
            wangwangAnswered = true;
            reportWhenBothDone();
            return;
        }
        times.append(clock.nsecsElapsed() / 1e6);
        std::printf("presence_ms %.3f\n", times.last());
        std::fflush(stdout);
        if (times.size() >= runs)
            _exit(0);
        QTimer::singleShot(50, query);
    });
    QObject::connect(platform.askers.at(0), &PresenceAsker::answered, [&] {
        qqShown = true;
        reportWhenBothDone();
    });

    LoopWatch *messageWatch = nullptr;
    QObject::connect(platform.hiddenPane, &BrowserPane::NavigateComplete2, [&] {
        if (mode != u"message")
            return;
        QTimer::singleShot(2000, [&messageWatch] {
            bench::print("message_pss_mib", bench::treePssMiB());
            bench::print("message_rss_mib", bench::treePssMiB("Rss"));
            if (messageWatch)
                messageWatch->forgetTheLast();
        });
        QTimer::singleShot(EngineEnded, [&platform] {
            bench::print("engine_left", platform.engine().isStarted() ? 1 : 0);
            bench::print("idle_rss_mib", bench::treePssMiB("Rss"));
            bench::report("idle_pss_mib", bench::treePssMiB());
        });
    });

    // The hand-off: each click, then the handler's record growing.
    const QString record = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    const bool releaseFirst = argc > 6;
    QTimer recordWatch;
    qint64 recorded = 0;
    platform.desktop.called = [&] {
        std::printf("own_ms %.3f\n", clock.nsecsElapsed() / 1e6);
        std::fflush(stdout);
    };
    const auto chat = [&] {
        recorded = QFileInfo(record).size();
        clock.start();
        (mode == u"msn" ? c.cmdMSN : c.cmdQliao)->click();
        recordWatch.start(1);
    };
    QObject::connect(&recordWatch, &QTimer::timeout, [&] {
        if (QFileInfo(record).size() <= recorded)
            return;
        recordWatch.stop();
        times.append(clock.nsecsElapsed() / 1e6);
        std::printf("handoff_ms %.3f\n", times.last());
        std::fflush(stdout);
        if (times.size() >= runs)
            _exit(0);
        const bool release = releaseFirst && times.size() == runs - 1;
        if (!release)
            return QTimer::singleShot(300, chat);
        // The engine process has ended; the pointer rests on the button first, as a person's does.
        QTimer::singleShot(EngineEnded, [&] {
            QCursor::setPos(QPoint(0, 0));
            QCursor::setPos(c.cmdQliao->mapToGlobal(c.cmdQliao->rect().center()));
            QTimer::singleShot(300, chat);
        });
    });

    bench::FirstPaint firstPaint(&window, [&] {
        if (mode == u"start")
            bench::report("painted", 0);
        if (mode == u"idle")
            QTimer::singleShot(2000, [] { bench::reportMemory(); });
        if (mode == u"message") {
            messageWatch = new LoopWatch(&window);
            QTimer::singleShot(EngineEnded - std::chrono::milliseconds(100), [&messageWatch] {
                bench::print("stall_ms", messageWatch->longest());
            });
            c.cmdWangwang->click();
            c.cmbTaobao->setEditText(QStringLiteral("seller"));
            c.cmdTliao->click();
        }
        if (mode == u"handoff") {
            c.cmbQQ->setEditText(QString::fromLatin1(argv[3]));
            chat();
        }
        if (mode == u"warm-up") {
            // The pointer rests on 临时聊天 and the engine gets ready: the longest
            // the event loop was held meanwhile, from a timer that asks every
            // millisecond.
            auto *ticks = new QTimer(&window);
            auto *between = new QElapsedTimer;
            auto *longest = new double(0);
            ticks->setInterval(1);
            QObject::connect(ticks, &QTimer::timeout, [between, longest] {
                *longest = std::max(*longest, between->nsecsElapsed() / 1e6);
                between->start();
            });
            between->start();
            ticks->start();
            QCursor::setPos(c.cmdQliao->mapToGlobal(c.cmdQliao->rect().center()));
            QTimer::singleShot(3000, [longest] { bench::report("stall_ms", *longest); });
        }
        if (mode == u"stalls") {
            // Intent, a chat, the engine process killed, and the next chat.
            auto *watch = new LoopWatch(&window);
            c.cmbQQ->setEditText(QString::fromLatin1(argv[3]));
            QCursor::setPos(c.cmdQliao->mapToGlobal(c.cmdQliao->rect().center()));
            QTimer::singleShot(1000, [&c] { c.cmdQliao->click(); });
            QTimer::singleShot(2500, [&platform] {
                if (const qint64 engine = platform.engine().processId())
                    ::kill(pid_t(engine), SIGKILL);
            });
            QTimer::singleShot(3500, [&c] { c.cmdQliao->click(); });
            QTimer::singleShot(5500, [watch] { bench::report("stall_ms", watch->longest()); });
        }
        if (mode == u"handoff-rest") {
            // As a person clicks: the pointer comes to the button and rests there first.
            c.cmbQQ->setEditText(QString::fromLatin1(argv[3]));
            QCursor::setPos(c.cmdQliao->mapToGlobal(c.cmdQliao->rect().center()));
            QTimer::singleShot(300, chat);
        }
        if (mode == u"msn") {
            c.cmdOther->click();
            c.txtOther->setText(QString::fromLatin1(argv[3]));
            chat();
        }
        if (mode == u"queries") {
            c.cmdQchaxun->click();
            c.cmdWangwang->click();
            c.cmbTaobao->setEditText(QStringLiteral("seller"));
            c.cmdTchaxun->click();
        }
        if (mode == u"presence") {
            c.cmdWangwang->click();
            QTimer::singleShot(500, query);
        }
    });
    window.show();
    return QApplication::exec();
}

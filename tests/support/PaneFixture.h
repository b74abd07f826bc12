#pragma once

#include "engine/host/EngineHost.h"
#include "engine/host/EnginePane.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/Pixels.h"

#include <QTest>
#include <memory>

namespace lanque::test {

// The surface a page is drawn on in `host`, where a person's click lands:
// the page on show, as the engine process draws it.
inline QWidget *pageSurface(QWidget *host) {
    for (QWidget *child :
         host->findChildren<QWidget *>(QStringLiteral("lanque-page"), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

struct Completion {
    NavigationId id;
    QString reached;
    bool loaded; // ended as Loaded
    Ended ended;
};

// One pane on the real engine, its completions and what it handed to the desktop.
struct PaneFixture {
    explicit PaneFixture(bool visible = false,
                         std::chrono::milliseconds timeLimit = NavigationTimeLimit,
                         ServiceReach reach = loopbackSites(), RendererLimits renderers = {})
        : engine(EngineHost::installedProgramPath(), std::move(reach), renderers)
        , host(visible ? std::make_unique<QWidget>() : nullptr)
        , pane(engine, desktop, host.get(), timeLimit, PageIdleLimit,
               [this] { return std::chrono::steady_clock::now() + clockAhead; }) {
        if (host) {
            host->resize(121, 59);
            host->show();
        }
        QObject::connect(&pane, &BrowserPane::NavigateComplete2, &pane,
                         [this](NavigationId id, const QString &reached, Ended ended) {
                             completions.append({id, reached, ended == Ended::Loaded, ended});
                         });
    }
    bool waitForCompletions(int count) {
        return QTest::qWaitFor([&] { return completions.size() >= count; }, 20000);
    }
    // What the user sees in the pane: where the pixels of one colour lie.
    QRect areaOf(QColor colour) { return test::areaOf(host.get(), colour); }

    // The pane's clock runs this far ahead of the real one: a test moves it
    // on where the pane would otherwise wait real seconds.
    std::chrono::milliseconds clockAhead{0};
    EngineHost engine;
    test::FakeShellOpen desktop;
    std::unique_ptr<QWidget> host;
    EnginePane pane;
    QList<Completion> completions;
};

} // namespace lanque::test

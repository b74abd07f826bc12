#pragma once

#include "platform/EngineHost.h"
#include "platform/EnginePane.h"
#include "tests/support/FakePlatform.h"

namespace lanque::test {

// The real browser panes, with the desktop and the message box recorded.
class EnginePlatform final : public Platform {
public:
    std::unique_ptr<BrowserPane> createVisiblePane(QWidget *host) override {
        auto pane = std::make_unique<EnginePane>(engine, shell, host, timeLimit);
        visiblePane = pane.get();
        return pane;
    }
    std::unique_ptr<BrowserPane> createHiddenPane() override {
        auto pane = std::make_unique<EnginePane>(engine, shell, nullptr, timeLimit);
        hiddenPane = pane.get();
        return pane;
    }
    ShellOpen &shellOpen() override { return shell; }
    InfoBox &infoBox() override { return infoBoxes; }
    const NumericTest &numericTest() const override { return numbers; }

    FakeShellOpen shell;
    FakeInfoBox infoBoxes;
    LocaleNumericTest numbers{QLocale::c()};
    EngineHost engine{EngineHost::installedModulePath(), test::loopbackSites()};
    std::chrono::milliseconds timeLimit = NavigationTimeLimit;
    EnginePane *visiblePane = nullptr;
    EnginePane *hiddenPane = nullptr;
};

} // namespace lanque::test

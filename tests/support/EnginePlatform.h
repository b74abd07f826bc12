#pragma once

#include "platform/BrowserEngine.h"
#include "platform/WebEnginePane.h"
#include "tests/support/FakePlatform.h"

namespace lanque::test {

// The real browser panes, with the desktop and the message box recorded.
class EnginePlatform final : public Platform {
public:
    std::unique_ptr<BrowserPane> createVisiblePane(QWidget *host) override {
        auto pane = std::make_unique<WebEnginePane>(engine, shell, host);
        visiblePane = pane.get();
        return pane;
    }
    std::unique_ptr<BrowserPane> createHiddenPane() override {
        auto pane = std::make_unique<WebEnginePane>(engine, shell, nullptr);
        hiddenPane = pane.get();
        return pane;
    }
    ShellOpen &shellOpen() override { return shell; }
    InfoBox &infoBox() override { return infoBoxes; }
    const NumericTest &numericTest() const override { return numbers; }

    BrowserEngine engine;
    FakeShellOpen shell;
    FakeInfoBox infoBoxes;
    LocaleNumericTest numbers{QLocale::c()};
    WebEnginePane *visiblePane = nullptr;
    WebEnginePane *hiddenPane = nullptr;
};

} // namespace lanque::test

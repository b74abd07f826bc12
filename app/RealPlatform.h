/*
 * Supplies the desktop implementations behind the Platform interface. The create methods make a
 * new object at each call and pass its ownership to the caller. The other accessors return
 * references to members, which are shared by all callers and valid only as long as this object
 * lives.
 */
#pragma once

#include "addresses/EndpointSettings.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopShellOpen.h"
#include "desktop/LocaleNumberCheck.h"
#include "desktop/MessageInfoBox.h"
#include "engine/host/EngineHost.h"
#include "platform/Platform.h"
#include "presence/PresenceHost.h"

#include <QLocale>

namespace lanque {

class RealPlatform final : public Platform {
public:
    // The panes and the presence questions reach the service sites only. The
    // engine program is looked for where this build installs it.
    RealPlatform(QLocale systemLocale, const EndpointSettings &settings,
                 QString engineProgram = EngineHost::installedProgramPath());

    std::unique_ptr<BrowserPane> createVisiblePane(QWidget *host) override;
    std::unique_ptr<BrowserPane> createHiddenPane() override;
    std::unique_ptr<PresenceAsker> createAsker() override;
    std::unique_ptr<RoundClock> createRoundClock() override;
    ShellOpen &shellOpen() override { return m_shellOpen; }
    OnlineNotifier &onlineNotifier() override { return m_notifier; }
    InfoBox &infoBox() override { return m_infoBox; }
    const NumericTest &numericTest() const override { return m_numericTest; }

    ~RealPlatform() override;

private:
    // Must stay declared above m_engine: members are initialised in the order of their
    // declaration, and the constructor passes this one to the engine.
    const ServiceReach m_reach;
    PresenceHost m_presence;
    EngineHost m_engine;
    DesktopShellOpen m_shellOpen;
    DesktopNotifier m_notifier;
    MessageInfoBox m_infoBox;
    LocaleNumberCheck m_numericTest;
};

} // namespace lanque

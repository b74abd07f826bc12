#pragma once

#include "addresses/ServiceAddresses.h"
#include "panels/WindowModel.h"

#include <QWidget>
#include <chrono>
#include <memory>

class QGroupBox;

namespace lanque {

// A frame's contents area, below its caption and inside its lines, in the
// frame's own coordinates, as the style draws it.
QRect contentsAreaOf(const QGroupBox *frame);

class BrowserPane;
class HeaderLinks;
class Locator;
class OtherPanel;
class Platform;
class WangwangStatus;
class QqPanel;
class WangwangPanel;

// The program's only window: the banner with its links, three tab buttons and
// the QQ, Wangwang and other-messenger panels.
class frmCX final : public QWidget {
    Q_OBJECT
public:
    // How long the pointer rests on a button before its click is expected:
    // shorter than a person takes to click, longer than a pass over it.
    static constexpr std::chrono::milliseconds RestBeforeAClick{150};

    frmCX(const EndpointSettings &settings, Platform &platform, QWidget *parent = nullptr);
    ~frmCX() override;

    const WindowModel &model() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildHeader();
    void buildOtherPanel();
    void buildHiddenPaneSpot();
    void buildWangwangPanel();
    void buildQqPanel();
    void wirePanels(Platform &platform);
    void setTabOrder();
    void Load();
    void showPanel(QWidget *panel);

    ServiceAddresses m_addresses;
    WindowModel m_model;
    QWidget *m_visiblePaneHost = nullptr;
    std::unique_ptr<BrowserPane> m_visiblePane;
    std::unique_ptr<BrowserPane> m_hiddenPane;
    std::unique_ptr<Locator> m_qqLocator;
    std::unique_ptr<Locator> m_wangwangLocator;
    std::unique_ptr<QqPanel> m_qqPanel;
    std::unique_ptr<WangwangStatus> m_wangwangStatus;
    std::unique_ptr<WangwangPanel> m_wangwangPanel;
    std::unique_ptr<OtherPanel> m_otherPanel;
    std::unique_ptr<HeaderLinks> m_headerLinks;
    bool m_placed = false;
};

} // namespace lanque

#pragma once

#include "panels/WindowModel.h"

#include <QWidget>

class QGroupBox;

namespace lanque {

// A frame's contents area, below its caption and inside its lines, in the
// frame's own coordinates, as the style draws it.
QRect contentsAreaOf(const QGroupBox *frame);

class WindowPanels;

// The program's only window: the banner with its links, three tab buttons and
// the QQ, Wangwang and other-messenger panels. It makes and lays out the
// controls and switches the panels; what the controls do is the panels'
// (WindowWiring puts them together).
class frmCX final : public QWidget {
    Q_OBJECT
public:
    explicit frmCX(QWidget *parent = nullptr);
    ~frmCX() override;

    const WindowModel &model() const { return m_model; }
    // The window's start-up steps, in the order the window takes them.
    void Load(WindowPanels &panels);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildHeader();
    void buildOtherPanel();
    void buildHiddenPaneSpot();
    void buildWangwangPanel();
    void buildQqPanel();
    void switchPanels();
    void setTabOrder();
    void showPanel(QWidget *panel);

    WindowModel m_model;
    bool m_placed = false;
};

} // namespace lanque

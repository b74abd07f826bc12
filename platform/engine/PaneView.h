#pragma once

#include <QWebEngineView>

namespace lanque::engine {

// The engine's view of a pane's page. It reaches the accessibility bus as what
// the pane shows: a filler named for the pane, without the page's document
// inside. Qt WebEngine 6.4 says its document is focused whenever the page
// has no focused element, and a renderer stuck in a script leaves it without
// a place on the screen: a screen reader would meet a focus that is not there.
class PaneView final : public QWebEngineView {
    Q_OBJECT
public:
    PaneView();
};

} // namespace lanque::engine

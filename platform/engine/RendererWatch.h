#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWebEnginePage;

namespace lanque::engine {

// Keeps a page's renderer from holding the program: a renderer that takes
// more memory than any service page needs, or that answers no script once
// asked, is ended. Says when the renderer went, and whether the engine can
// start no other.
class RendererWatch final : public QObject {
    Q_OBJECT
public:
    // `forGood`: renderers in a row died before they showed a page.
    using Gone = std::function<void(bool forGood)>;

    RendererWatch(QWebEnginePage &page, Gone gone);

    // The renderer showed a page: it works.
    void pageShown();
    // Ends the renderer unless it runs a script of nothing within a moment.
    void checkItAnswers();

private:
    void onGone();
    void checkMemory();

    QWebEnginePage &m_page;
    Gone m_gone;
    // Renderers in a row that died before they showed a page: twice means the
    // engine can start none any more. A renderer that showed one and then
    // died (killed, out of memory) is only a failed navigation.
    int m_losses = 0;
    bool m_showedPage = false;
    QTimer m_memoryCheck;
};

} // namespace lanque::engine

#include "engine/process/ImageDocument.h"

namespace lanque::engine {

QWebEngineScript imageOnTheWindow() {
    QWebEngineScript script;
    script.setName(QStringLiteral("lanque-image-on-the-window"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    // Rules of the page's own style sheet marked important win over the
    // image document's inline style, however often it is set again.
    script.setSourceCode(QStringLiteral(R"((function () {
    if (!String(document.contentType).startsWith('image/'))
        return;
    const style = document.createElement('style');
    style.textContent =
        'body { margin: 0 !important; background: transparent !important; height: auto !important; }' +
        'img { margin: 0 !important; background: transparent !important; }';
    const place = () => {
        if (!document.documentElement)
            return false;
        (document.head || document.documentElement).appendChild(style);
        return true;
    };
    if (place())
        return;
    const watch = new MutationObserver(() => { if (place()) watch.disconnect(); });
    watch.observe(document, {childList: true});
})();)"));
    return script;
}

} // namespace lanque::engine

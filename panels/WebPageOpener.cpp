#include "panels/WebPageOpener.h"

#include "panels/HandOffProblem.h"
#include "panels/WindowTexts.h"

namespace lanque {

WebPageOpener::WebPageOpener(ShellOpen &shellOpen, InfoBox &infoBox, QWidget *owner)
    : m_shellOpen(shellOpen)
    , m_infoBox(infoBox)
    , m_owner(owner) {}

void WebPageOpener::open(const QString &page) {
    const quint64 asked = ++*m_latest;
    const HandOff answer = m_shellOpen.open(
        page, [this, latest = std::weak_ptr<quint64>(m_latest), asked](const HandOff &later) {
            // Gone with its window, or a later page was asked for since.
            if (const auto current = latest.lock(); current && *current == asked)
                say(later);
        });
    say(answer);
}

void WebPageOpener::say(const HandOff &answer) {
    const QString problem = handOffProblem(texts::WebPageTarget, answer);
    if (!problem.isEmpty() && m_owner)
        m_infoBox.show(m_owner, problem, texts::InfoBoxTitle);
}

} // namespace lanque

/*
 * Opens one of three configured web pages per click and shows a box only when handOffProblem()
 * returns text for the result.
 */
#include "panels/HeaderLinks.h"

#include "addresses/EndpointSettings.h"
#include "panels/HandOffProblem.h"
#include "panels/WindowTexts.h"
#include "platform/DesktopServices.h"

namespace lanque {

// Keeps references to the settings, the opener and the box, so all three must outlive this object.
HeaderLinks::HeaderLinks(const EndpointSettings &settings, ShellOpen &shellOpen, InfoBox &infoBox,
                         QWidget *owner)
    : m_settings(settings)
    , m_shellOpen(shellOpen)
    , m_infoBox(infoBox)
    , m_owner(owner) {}

void HeaderLinks::cmdAboutClick() {
    open(m_settings.AboutPageAddress);
}

void HeaderLinks::lblADClick() {
    open(m_settings.AdPageAddress);
}

void HeaderLinks::lblDaohangClick() {
    open(m_settings.DirectoryPageAddress);
}

void HeaderLinks::open(const QString &page) {
    const HandOff answer = m_shellOpen.open(page);
    if (const QString problem = handOffProblem(texts::WebPageTarget, answer); !problem.isEmpty())
        m_infoBox.show(m_owner, problem, texts::InfoBoxTitle);
}

} // namespace lanque

#include "panels/HeaderLinks.h"

#include "addresses/EndpointSettings.h"

namespace lanque {

HeaderLinks::HeaderLinks(const EndpointSettings &settings, ShellOpen &shellOpen, InfoBox &infoBox,
                         QWidget *owner)
    : m_settings(settings)
    , m_pages(shellOpen, infoBox, owner) {}

void HeaderLinks::cmdAboutClick() {
    m_pages.open(m_settings.AboutPageAddress);
}

void HeaderLinks::lblADClick() {
    m_pages.open(m_settings.AdPageAddress);
}

void HeaderLinks::lblDaohangClick() {
    m_pages.open(m_settings.DirectoryPageAddress);
}

} // namespace lanque

#include "panels/HeaderLinks.h"

#include "addresses/EndpointSettings.h"
#include "platform/DesktopServices.h"

namespace lanque {

HeaderLinks::HeaderLinks(const EndpointSettings &settings, ShellOpen &shellOpen)
    : m_settings(settings)
    , m_shellOpen(shellOpen) {}

void HeaderLinks::cmdAboutClicked() {
    m_shellOpen.open(m_settings.AboutPageAddress);
}

void HeaderLinks::lblADClicked() {
    m_shellOpen.open(m_settings.AdPageAddress);
}

void HeaderLinks::lblDaohangClicked() {
    m_shellOpen.open(m_settings.DirectoryPageAddress);
}

} // namespace lanque

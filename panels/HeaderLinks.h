#pragma once

namespace lanque {

struct EndpointSettings;
class ShellOpen;

// The About button and the two banner labels open the maker's pages in the
// default web browser. The window reports the three clicks.
class HeaderLinks final {
public:
    HeaderLinks(const EndpointSettings &settings, ShellOpen &shellOpen);

    void cmdAboutClicked();
    void lblADClicked();
    void lblDaohangClicked();

private:
    const EndpointSettings &m_settings;
    ShellOpen &m_shellOpen;
};

} // namespace lanque

#pragma once

#include "panels/WebPageOpener.h"

class QString;
class QWidget;

namespace lanque {

struct EndpointSettings;
class InfoBox;
class ShellOpen;

// The About button and the two banner labels open the maker's pages in the
// default web browser; where none can, a box says so over `owner`. The window
// reports the three clicks.
class HeaderLinks final {
public:
    HeaderLinks(const EndpointSettings &settings, ShellOpen &shellOpen, InfoBox &infoBox,
                QWidget *owner);

    void cmdAboutClick();
    void lblADClick();
    void lblDaohangClick();

private:
    const EndpointSettings &m_settings;
    WebPageOpener m_pages;
};

} // namespace lanque

#include "panels/HeaderLinks.h"

#include "addresses/EndpointSettings.h"
#include "app/ClickableLabel.h"
#include "platform/DesktopServices.h"

#include <QAbstractButton>

namespace lanque {

HeaderLinks::HeaderLinks(const WindowModel &window, const EndpointSettings &settings,
                         ShellOpen &shellOpen, QObject *parent)
    : QObject(parent) {
    auto opener = [&shellOpen](QString page) {
        return [&shellOpen, page] { shellOpen.open(page); };
    };
    connect(window.cmdAbout, &QAbstractButton::clicked, this, opener(settings.AboutPageAddress));
    connect(window.lblAD, &ClickableLabel::clicked, this, opener(settings.AdPageAddress));
    connect(window.lblDaohang, &ClickableLabel::clicked, this,
            opener(settings.DirectoryPageAddress));
}

} // namespace lanque

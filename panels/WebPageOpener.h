#pragma once

#include "platform/DesktopServices.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace lanque {

// Opens a web page in the default browser and says in a box over `owner`
// where none could: at once, or when the browser gives up at once, as long
// as no later page of this opener has been asked for.
class WebPageOpener final {
public:
    WebPageOpener(ShellOpen &shellOpen, InfoBox &infoBox, QWidget *owner);

    void open(const QString &page);

private:
    void say(const HandOff &answer);

    ShellOpen &m_shellOpen;
    InfoBox &m_infoBox;
    const QPointer<QWidget> m_owner;
    // The latest page asked for, shared with what the desktop tells later.
    std::shared_ptr<quint64> m_latest = std::make_shared<quint64>(0);
};

} // namespace lanque

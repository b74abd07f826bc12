#pragma once

#include "platform/DesktopServices.h"

namespace lanque {

// The desktop's modal information box, with one OK button.
class MessageInfoBox final : public InfoBox {
public:
    void show(QWidget *owner, const QString &prompt, const QString &title) override;
};

} // namespace lanque

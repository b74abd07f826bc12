#pragma once

#include "panels/WindowModel.h"

#include <QObject>

namespace lanque {

struct EndpointSettings;
class ShellOpen;

// The About button and the two banner labels open the maker's pages in the
// default web browser.
class HeaderLinks final : public QObject {
    Q_OBJECT
public:
    HeaderLinks(const WindowModel &window, const EndpointSettings &settings, ShellOpen &shellOpen,
                QObject *parent = nullptr);
};

} // namespace lanque

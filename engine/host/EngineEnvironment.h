#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace lanque {

// The environment the engine process starts with: the window's own, and the
// engine's switches, which exist there only. `gatePort` is the port of the
// gate every connection of the engine goes through; `quietHelper`, when it
// is there, starts the engine's own processes with standard error on
// /dev/null. It draws offscreen, with no display to connect to.
QProcessEnvironment engineEnvironment(QProcessEnvironment window, quint16 gatePort,
                                      const QString &quietHelper, bool asRoot, qreal scale);

// The helper the engine starts its processes from, as the environment names it.
QString engineHelperIn(const QProcessEnvironment &environment);

} // namespace lanque

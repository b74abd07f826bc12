#pragma once

#include <QByteArray>

namespace lanque {

// Settles what Qt and the browser engine read from the environment, before the
// application object exists. Running as root, the engine's sandbox cannot
// work, so it is turned off, and one line on standard error says so; for
// everyone else it stays on.
void prepareEngineEnvironment(bool runningAsRoot);

bool runningAsRoot();

} // namespace lanque

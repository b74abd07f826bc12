#include "app/StartUp.h"

#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace lanque {

bool runningAsRoot() {
    return geteuid() == 0;
}

void prepareEngineEnvironment(bool asRoot) {
    if (!asRoot)
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fputs("lanque: running as root, so the browser sandbox is turned off\n", stderr);
}

} // namespace lanque

// Starts the browser engine's helper with its standard error on /dev/null.
//
// Every process of the engine (its zygote, the renderers it forks, the
// utility processes) is started through here, so none of them prints on the
// program's terminal: not Chromium's log, not the report V8 writes when a
// page fills its script heap. The helper itself is named by
// LANQUE_ENGINE_HELPER; it gets the arguments unchanged, under its own name.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int main(int, char *argv[]) {
    const char *helper = std::getenv("LANQUE_ENGINE_HELPER");
    if (!helper || !*helper) {
        std::fputs("lanque-engine-helper: LANQUE_ENGINE_HELPER names no helper\n", stderr);
        return 127;
    }
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0 || dup2(nothing, STDERR_FILENO) < 0)
        return 127;
    argv[0] = const_cast<char *>(helper);
    execv(helper, argv);
    return 127;
}

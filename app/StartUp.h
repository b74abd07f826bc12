#pragma once

#include <QByteArray>
#include <optional>

class QCoreApplication;
class QTranslator;

namespace lanque {

// Settles, before the application object exists or any thread runs, the one
// thing the program's own process reads from its environment that it may
// not find there: a session bus for GIO. Running as root, the engine process
// turns its sandbox off, which cannot work then: one line on standard error
// says so; for everyone else it stays on.
void prepareStartEnvironment(bool runningAsRoot);

bool runningAsRoot();

// The toolkit's own warnings (a missing XDG_RUNTIME_DIR, ...) are not the
// program's to say: none reaches the terminal, unless QT_LOGGING_RULES asks.
// Its critical and fatal messages always do, and a fatal one ends the
// program with exit status 1.
void quietenTheToolkit();

// Without a display to open the window on (no DISPLAY, no WAYLAND_DISPLAY, no
// platform chosen in QT_QPA_PLATFORM), says so in one line and gives the exit
// status; nothing when there is one.
std::optional<int> refuseWithoutDisplay();

// Says in one line when no installed font has Chinese characters, so that
// every caption would show as boxes. Asked once the window is up, so it
// takes nothing from the start.
void sayWhenNoChineseFont();

// The window speaks Chinese whatever the locale, and so do the toolkit's own
// texts (a box's button, an input's menu): Qt's Simplified Chinese catalogue,
// or one line naming the package that has it.
void speakChineseInTheToolkit(QCoreApplication &application, QTranslator &translator);

} // namespace lanque

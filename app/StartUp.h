#pragma once

#include <QByteArray>

class QCoreApplication;
class QTranslator;

namespace lanque {

// Settles what Qt and the browser engine read from the environment, before the
// application object exists. Running as root, the engine's sandbox cannot
// work, so it is turned off, and one line on standard error says so; for
// everyone else it stays on.
void prepareEngineEnvironment(bool runningAsRoot);

bool runningAsRoot();

// The toolkit's own warnings (a missing XDG_RUNTIME_DIR, ...) are not the
// program's to say: none reaches the terminal, unless QT_LOGGING_RULES asks.
void quietenTheToolkit();

// Says in one line when no installed font has Chinese characters, so that
// every caption would show as boxes. Asked once the window is up, so it
// takes nothing from the start.
void sayWhenNoChineseFont();

// The window speaks Chinese whatever the locale, and so do the toolkit's own
// texts (a box's button, an input's menu): Qt's Simplified Chinese catalogue,
// or one line naming the package that has it.
void speakChineseInTheToolkit(QCoreApplication &application, QTranslator &translator);

} // namespace lanque

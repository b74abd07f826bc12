/*
 * Builds the message texts and declares the two functions that print them. Texts that never vary
 * are constants, and those with a detail to fill in are functions that return a new string. None
 * carries the "lanque: " prefix or a line end, because say() adds both. Building a text prints
 * nothing until the caller hands it to say() or sayOnce().
 */
#pragma once

// Every line the program writes on standard error, by name. The terminal is
// the user's: each line says what happened and, where something can be done,
// what to do.

#include <QString>

namespace lanque::terminal {

// Writes "lanque: " and `line`, and ends the line, on standard error.
void say(const QString &line);
// Says `line` unless `said` is set, and sets it: for what is said once.
void sayOnce(bool &said, const QString &line);

// The command line.
inline QString usage(const QString &problem) {
    // The hint starts a new sentence, so `problem` needs its own full stop: "Unknown option."
    // becomes "Unknown option. Try lanque --help."
    return problem + QStringLiteral(" Try lanque --help.");
}
inline const QString OutputClosed = QStringLiteral("standard output is closed; nothing was asked");
inline QString outputUnwritable(const char *reason) {
    // `reason` is read in the locale's encoding, as strerror() gives it, and say() converts it
    // back to that encoding on output.
    return QStringLiteral("standard output cannot be written: ") + QString::fromLocal8Bit(reason);
}
inline QString noNotification(const QString &why) {
    return QStringLiteral("no desktop notification can be shown (%1); the watch goes on").arg(why);
}

// Start-up.
inline const QString SandboxOff =
    QStringLiteral("running as root, so the browser sandbox is turned off");
inline const QString NoChineseFont =
    QStringLiteral("no installed font has Chinese characters, so the window's words show as "
                   "boxes; install the package fonts-noto-cjk");
inline const QString NoDisplay = QStringLiteral(
    "no display here (neither DISPLAY nor WAYLAND_DISPLAY is set): run the window under a virtual "
    "X server instead, with: xvfb-run -a lanque");
inline const QString NoToolkitChinese =
    QStringLiteral("Qt's Chinese texts are missing, so some of its own words show in English; "
                   "install the package qt6-translations-l10n");

// The desktop.
inline QString addressTooLong(qsizetype characters) {
    return QStringLiteral("the address is too long to hand to the desktop (%1 characters); "
                          "nothing was handed over")
        .arg(characters);
}
inline const QString NoBusForPortal =
    QStringLiteral("there is no session bus to reach the desktop portal");
inline QString portalRefused(const QString &why) {
    return QStringLiteral("the desktop portal did not take the address: ") + why;
}
inline QString gioMissing(const QString &why) {
    return QStringLiteral("GIO could not be loaded (%1); install the package libglib2.0-0")
        .arg(why);
}
// Kept apart from notStarted() because the system reports a script's missing interpreter as "No
// such file or directory", which would seem to mean the application itself.
inline QString interpreterMissing(const QString &application) {
    return QStringLiteral("%1 could not be started: its interpreter is missing").arg(application);
}
inline QString notStarted(const QString &application, const QString &why) {
    // Both values go in with one arg() call, so a "%2" inside `application` stays as it is;
    // chained calls would put `why` there too.
    return QStringLiteral("%1 could not be started: %2").arg(application, why);
}

// The engine and the presence module.
inline const QString EngineStopped =
    QStringLiteral("the browser engine can no longer start its helper process "
                   "(QtWebEngineProcess); restart the program");
// Here the path comes from the environment, so the line names the variable to correct, where
// helperMissing() names a package to install.
inline QString namedHelperMissing(const QString &helper) {
    return QStringLiteral("the browser engine's helper %1, which QTWEBENGINEPROCESS_PATH names, is "
                          "missing or cannot be run")
        .arg(helper);
}
inline QString helperMissing(const QString &helper) {
    return QStringLiteral("the browser engine's helper %1 is missing; install the package "
                          "libqt6webenginecore6-bin")
        .arg(helper);
}
inline QString engineMissing(const QString &why) {
    return QStringLiteral("the browser engine could not be loaded (%1); install the packages "
                          "libqt6webenginecore6 and libqt6webenginewidgets6")
        .arg(why);
}
// `why` lands inside parentheses, as in noNotification(), gioMissing() and engineMissing(), so it
// reads best as a phrase without a closing full stop.
inline QString presenceModuleMissing(const QString &why) {
    return QStringLiteral("the presence module could not be loaded (%1); no presence question can "
                          "be asked")
        .arg(why);
}

} // namespace lanque::terminal

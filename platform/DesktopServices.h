#pragma once

#include <QString>
#include <functional>
#include <utility>

class QWidget;

namespace lanque {

// What became of an address given to the desktop.
struct HandOff {
    enum class Outcome {
        Opened,        // the application the desktop has for it was started with it
        NoApplication, // the desktop has no application for its scheme: nothing was started
        LaunchFailed,  // the desktop's application could not be started
        QuitAtOnce,    // it was started, and ended with a failure at once
        TooLong,       // the system takes no argument this long: nothing was started
        Refused,       // neither a web page nor a messenger address: nothing was started
    };
    explicit HandOff(Outcome what = Outcome::Opened, QString named = {})
        : outcome(what)
        , application(std::move(named)) {}

    Outcome outcome;
    // The application the desktop named for it, where it named one.
    QString application;

    bool opened() const { return outcome == Outcome::Opened; }
};

// Told, on the window's thread and never from inside open(), what became of
// an application that open() started and that then gave up at once.
using LaterFailure = std::function<void(const HandOff &)>;

// The desktop's "open" action: a web page in the default browser, a messenger
// address in the application registered for its scheme, and nothing else.
class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    // What became of `address` now; an application started for it that ends
    // with a failure soon after is told to `laterFailure`, if given.
    virtual HandOff open(const QString &address, LaterFailure laterFailure) = 0;
};

// A modal information box with one OK button.
class InfoBox {
public:
    virtual ~InfoBox() = default;
    virtual void show(QWidget *owner, const QString &prompt, const QString &title) = 0;
};

// Tells the person, beyond the window, that an account they watch came online.
class OnlineNotifier {
public:
    virtual ~OnlineNotifier() = default;
    // A desktop notification that names `account`; `shown` hears, later,
    // whether one could be shown.
    virtual void notifyOnline(const QString &account, std::function<void(bool shown)> shown) = 0;
    // `window` asks for the person's attention, as the desktop shows that.
    virtual void askForAttention(QWidget *window) = 0;
};

// Whether the platform's text-to-number conversion reads the whole text as a number.
class NumericTest {
public:
    virtual ~NumericTest() = default;
    virtual bool isNumeric(const QString &text) const = 0;
};

} // namespace lanque

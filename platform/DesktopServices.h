#pragma once

#include <QString>
#include <utility>

class QWidget;

namespace lanque {

// What became of an address given to the desktop.
struct HandOff {
    enum class Outcome {
        Opened,        // the application the desktop has for it was started with it
        NoApplication, // the desktop has no application for its scheme: nothing was started
        LaunchFailed,  // the desktop's application could not be started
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

// The desktop's "open" action: a web page in the default browser, a messenger
// address in the application registered for its scheme, and nothing else.
class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    virtual HandOff open(const QString &address) = 0;
};

// A modal information box with one OK button.
class InfoBox {
public:
    virtual ~InfoBox() = default;
    virtual void show(QWidget *owner, const QString &prompt, const QString &title) = 0;
};

// Whether the platform's text-to-number conversion reads the whole text as a number.
class NumericTest {
public:
    virtual ~NumericTest() = default;
    virtual bool isNumeric(const QString &text) const = 0;
};

} // namespace lanque

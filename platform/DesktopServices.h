#pragma once

#include <QString>

class QWidget;

namespace lanque {

// The desktop's "open" action: a web page in the default browser, a messenger
// address in the application registered for its scheme. Nothing is reported back.
class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    virtual void open(const QString &address) = 0;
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

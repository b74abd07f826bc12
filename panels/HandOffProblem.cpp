#include "panels/HandOffProblem.h"

namespace lanque {

QString handOffProblem(const texts::HandOffTarget &target, const HandOff &answer) {
    switch (answer.outcome) {
    case HandOff::Outcome::Opened:
    case HandOff::Outcome::Refused:
        return {};
    case HandOff::Outcome::NoApplication:
        return texts::NoApplicationFor.arg(target.opens, target.needs);
    case HandOff::Outcome::LaunchFailed:
        // GIO that could not be loaded names no application.
        if (answer.application.isEmpty())
            return texts::NoApplicationFor.arg(target.opens, target.needs);
        return texts::LaunchFailedFor.arg(target.opens, target.needs, answer.application);
    case HandOff::Outcome::QuitAtOnce:
        return texts::QuitAtOnceFor.arg(target.opens, target.needs, answer.application);
    case HandOff::Outcome::TooLong:
        return texts::TooLongFor.arg(target.opens, target.needs);
    }
    return {};
}

} // namespace lanque

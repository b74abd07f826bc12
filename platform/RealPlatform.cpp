#include "platform/RealPlatform.h"

#include "platform/EnginePane.h"

#include <QMessageBox>
#include <cmath>

namespace lanque {

void MessageInfoBox::show(QWidget *owner, const QString &prompt, const QString &title) {
    QMessageBox::information(owner, title, prompt);
}

LocaleNumericTest::LocaleNumericTest(QLocale systemLocale)
    : m_system(std::move(systemLocale))
    , m_c(QLocale::c()) {}

bool LocaleNumericTest::isNumeric(const QString &text) const {
    // Digits alone are a number however many there are: a double overflows
    // past 308 of them.
    if (!text.isEmpty() &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true;
    for (const QLocale *locale : {&m_system, &m_c}) {
        bool ok = false;
        const double value = locale->toDouble(text, &ok);
        if (ok && std::isfinite(value))
            return true;
    }
    return false;
}

RealPlatform::RealPlatform(QLocale systemLocale, const EndpointSettings &settings,
                           QString engineModule)
    : m_reach(serviceReachFor(settings))
    , m_engine(std::move(engineModule), m_reach)
    , m_numericTest(std::move(systemLocale)) {}

RealPlatform::~RealPlatform() = default;

std::unique_ptr<Locator> RealPlatform::createLocator() {
    return m_presence.createLocator(m_reach);
}

std::unique_ptr<BrowserPane> RealPlatform::createVisiblePane(QWidget *host) {
    return std::make_unique<EnginePane>(m_engine, m_shellOpen, host);
}

std::unique_ptr<BrowserPane> RealPlatform::createHiddenPane() {
    return std::make_unique<EnginePane>(m_engine, m_shellOpen, nullptr);
}

} // namespace lanque

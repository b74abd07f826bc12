#include "platform/RealPlatform.h"

#include "platform/EnginePane.h"
#include "platform/SchemePolicy.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <cmath>

namespace lanque {

void DesktopShellOpen::open(const QString &address) {
    if (routeForAddress(address) == SchemeRoute::Refused)
        return;
    const QByteArray encoded = address.toUtf8();
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (url.isValid() && url.toEncoded() == encoded) {
        QDesktopServices::openUrl(url);
        return;
    }
    // QUrl cannot carry some messenger addresses unchanged (it reads the account
    // of "callto://" as a host name, lower-cases it and rejects "%20" in it), so
    // the desktop's opener gets the exact text instead; QDesktopServices would
    // run the same opener.
    QProcess::startDetached(QStringLiteral("xdg-open"), {address});
}

void MessageInfoBox::show(QWidget *owner, const QString &prompt, const QString &title) {
    QMessageBox::information(owner, title, prompt);
}

LocaleNumericTest::LocaleNumericTest(QLocale systemLocale)
    : m_system(std::move(systemLocale))
    , m_c(QLocale::c()) {}

bool LocaleNumericTest::isNumeric(const QString &text) const {
    for (const QLocale *locale : {&m_system, &m_c}) {
        bool ok = false;
        const double value = locale->toDouble(text, &ok);
        if (ok && std::isfinite(value))
            return true;
    }
    return false;
}

RealPlatform::RealPlatform(QLocale systemLocale, QStringList serviceSites, QString engineModule)
    : m_engine(std::move(engineModule), EngineOptions{.sites = std::move(serviceSites)})
    , m_numericTest(std::move(systemLocale)) {}

std::unique_ptr<BrowserPane> RealPlatform::createVisiblePane(QWidget *host) {
    return std::make_unique<EnginePane>(m_engine, m_shellOpen, host);
}

std::unique_ptr<BrowserPane> RealPlatform::createHiddenPane() {
    return std::make_unique<EnginePane>(m_engine, m_shellOpen, nullptr);
}

} // namespace lanque

#include "platform/RealPlatform.h"

#include "platform/EnginePane.h"
#include "rules/SchemePolicy.h"

#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>
#include <cstdio>

namespace lanque {

void DesktopShellOpen::open(const QString &address) {
    // Web pages come from the program, but the group page is built from a box
    // a user can type into: nothing but the web and the messenger schemes, and
    // no blank page either, which would only open a browser on nothing.
    const QString scheme = schemeOf(address);
    if (!isWebScheme(scheme) && !isMessengerScheme(scheme))
        return;
    // The system refuses an argument longer than this (MAX_ARG_STRLEN).
    constexpr qsizetype ArgumentLimit = 32 * 4096;
    if (address.toLocal8Bit().size() >= ArgumentLimit) {
        std::fprintf(stderr,
                     "lanque: the address is too long to hand to the desktop (%lld characters); "
                     "nothing was handed over\n",
                     qlonglong(address.size()));
        return;
    }
    // The desktop's opener (what QDesktopServices runs here too) gets the exact
    // text: QUrl would read the account of "callto://" as a host name,
    // lower-case it and reject "%20" in it. What the opener says when no
    // application takes the address repeats all of it, however long, so it is
    // not passed on.
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({address});
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    if (opener.startDetached())
        return;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        std::fputs("lanque: xdg-open is missing; install the package xdg-utils\n", stderr);
    else
        std::fprintf(stderr, "lanque: xdg-open could not be started: %s\n",
                     qPrintable(opener.errorString()));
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

EngineOptions engineOptionsFor(const EndpointSettings &settings) {
    EngineOptions options{.sites = settings.ServiceSites};
    for (const QString &host :
         {settings.QqPresenceHost, settings.QqGroupHost, settings.WangwangHost,
          settings.TradeMessengerHost, settings.WangwangImageHost}) {
        const int port = QUrl(QStringLiteral("http://") + host).port();
        if (port > 0)
            options.ports.append(PortRange{quint16(port), quint16(port)});
    }
    return options;
}

RealPlatform::RealPlatform(QLocale systemLocale, const EndpointSettings &settings,
                           QString engineModule)
    : m_serviceSites(settings.ServiceSites)
    , m_engine(std::move(engineModule), engineOptionsFor(settings))
    , m_numericTest(std::move(systemLocale)) {}

RealPlatform::~RealPlatform() = default;

std::unique_ptr<Locator> RealPlatform::createLocator() {
    return m_presence.createLocator(m_serviceSites);
}

std::unique_ptr<BrowserPane> RealPlatform::createVisiblePane(QWidget *host) {
    return std::make_unique<EnginePane>(m_engine, m_shellOpen, host);
}

std::unique_ptr<BrowserPane> RealPlatform::createHiddenPane() {
    return std::make_unique<EnginePane>(m_engine, m_shellOpen, nullptr);
}

} // namespace lanque

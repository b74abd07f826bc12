#include "engine/host/EngineEnvironment.h"

#include <QFileInfo>
#include <QLibraryInfo>

namespace lanque {

namespace {

QString withFlags(QString flags, quint16 gatePort) {
    // Software compositing. Each page gets a renderer of its own (no process
    // limit): a page stuck in its script then holds no other pane's click.
    // Script runs without the JIT (which also turns WebAssembly off): the
    // engine is old and its pages come over plain http, so it gets as little
    // as possible to work with.
    const QString gate = QStringLiteral("socks5://127.0.0.1:%1").arg(gatePort);
    for (const QString &flag :
         {QStringLiteral("--disable-gpu"),
          // Comma-separated: V8 says nothing then of the two flags' overlap.
          // Its heap gets a ceiling no service page comes near.
          QStringLiteral("--js-flags=--jitless,--no-expose-wasm,--max-old-space-size=256"),
          // Chromium's own log lines (only fatal ones are left) are not for the user either.
          QStringLiteral("--log-level=3"),
          // Every connection through the gate, loopback ones too, and WebRTC
          // only over it: no datagram of a page leaves on its own. Over SOCKS 5
          // the engine sends the gate names, and resolves none itself: not for
          // a page, a WebRTC server or a prefetch. It still looks up the
          // gate's own address, which no rule may turn away.
          QStringLiteral("--proxy-server=") + gate,
          QStringLiteral("--proxy-bypass-list=<-loopback>"),
          QStringLiteral("\"--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1\""),
          QStringLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp")}) {
        if (!flags.contains(flag))
            flags += QLatin1Char(' ') + flag;
    }
    return flags.trimmed();
}

} // namespace

QString engineHelperIn(const QProcessEnvironment &environment) {
    return environment.contains(QStringLiteral("QTWEBENGINEPROCESS_PATH"))
               ? environment.value(QStringLiteral("QTWEBENGINEPROCESS_PATH"))
               : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                     QStringLiteral("/QtWebEngineProcess");
}

QProcessEnvironment engineEnvironment(QProcessEnvironment environment, quint16 gatePort,
                                      const QString &quietHelper, bool asRoot, qreal scale) {
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *name : {"QT_QPA_PLATFORMTHEME", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    // Frames as sharp as the window: the engine draws at its scale.
    if (scale != 1.0 && !environment.contains(QStringLiteral("QT_SCALE_FACTOR")))
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    // The sandbox needs what an ordinary user has; as root the engine refuses it.
    if (asRoot)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(
        QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
        withFlags(environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")), gatePort));
    if (QFileInfo(quietHelper).isExecutable()) {
        environment.insert(QStringLiteral("LANQUE_ENGINE_HELPER"), engineHelperIn(environment));
        environment.insert(QStringLiteral("QTWEBENGINEPROCESS_PATH"), quietHelper);
    }
    return environment;
}

} // namespace lanque

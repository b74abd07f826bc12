// Nothing a page stores outlives the program: pages that fill IndexedDB,
// the Cache API and many databases leave no file or directory under the
// home or the XDG directories once the engine has gone.
#include "tests/support/EngineWindow.h"
#include "tests/support/TestMain.h"

#include <QDirIterator>
#include <QTemporaryDir>

using namespace lanque;
using test::EngineWindow;
using test::LoopbackServer;

namespace {

// What lies below `dir`, every file and directory, as paths inside it.
QStringList contentsOf(const QString &dir) {
    QStringList found;
    QDirIterator walk(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        found.append(QDir(dir).relativeFilePath(walk.next()));
    return found;
}

const QByteArray StoringPage =
    "<p>stores</p><script>"
    "const done = () => fetch('/report/stored');"
    "const open = indexedDB.open('kept', 1);"
    "open.onupgradeneeded = () => open.result.createObjectStore('things');"
    "open.onsuccess = () => {"
    "  const store = open.result.transaction('things', 'readwrite').objectStore('things');"
    "  store.put(new ArrayBuffer(1 << 20), 'a').onsuccess = () => {"
    "    for (let i = 0; i < 20; ++i) indexedDB.open('more' + i);"
    "    caches.open('kept').then(c => c.put('/x', new Response('y'))).then(done, done);"
    "  };"
    "};"
    "</script>";

} // namespace

class TestEngineStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothingIsLeftOnDisk() {
        {
            EngineWindow w;
            QVERIFY(w.shown);
            LoopbackServer page{[](const QByteArray &target) {
                if (target.startsWith("/report/"))
                    return LoopbackServer::page("<p>noted</p>");
                return LoopbackServer::page(StoringPage);
            }};
            w.settings.QqPresenceHost = page.host();
            // The chat service's page stores what it can.
            w.platform.visiblePane->Navigate(page.url(QStringLiteral("/msgrd")));
            QTRY_VERIFY_WITH_TIMEOUT(page.targets.contains("/report/stored"), 20000);
        }
        // The window, its panes and the engine's session are gone.
        QCoreApplication::processEvents();
        for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = QString::fromLocal8Bit(qgetenv(name));
            QVERIFY2(contentsOf(dir).isEmpty(),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name),
                                                             contentsOf(dir).join(u", "))));
        }
    }
};

#include "test_engine_storage.moc"

int main(int argc, char *argv[]) {
    QTemporaryDir dirs;

    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = dirs.filePath(QString::fromLatin1(name));
        QDir().mkpath(dir);
        qputenv(name, QFile::encodeName(dir));
    }
    return lanque::test::run<TestEngineStorage>(argc, argv);
}

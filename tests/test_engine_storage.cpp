// Nothing a page stores outlives its click: what pages put in IndexedDB,
// Blobs, the Cache API and many databases is given back once the page is
// retired, and nothing is left under the home or the XDG directories once
// the engine has gone.
#include "tests/support/EngineWindow.h"
#include "tests/support/TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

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

// Pages that store what they can in the engine's memory, StoredMiB each, in
// the ways a page has: IndexedDB values and Blobs, the Cache API, many
// databases. Each says when it is done.
constexpr int StoredMiB = 160;

QByteArray pageStoring(const QByteArray &how) {
    return "<p>stores</p><script>"
           "const done = () => fetch('/report/stored');"
           "const chunk = (i) => new Uint8Array(1 << 20).fill(i % 251 + 1);"
           "const count = " +
           QByteArray::number(StoredMiB) +
           ";"
           "const intoDatabase = (name, values, then) => {"
           "  const open = indexedDB.open(name, 1);"
           "  open.onupgradeneeded = () => open.result.createObjectStore('things');"
           "  open.onerror = done;"
           "  open.onsuccess = () => {"
           "    const t = open.result.transaction('things', 'readwrite');"
           "    values.forEach((v, i) => t.objectStore('things').put(v, 'k' + i));"
           "    t.oncomplete = then; t.onabort = done;"
           "  };"
           "};"
           "const range = (n) => Array.from({length: n}, (_, i) => i);" +
           how + "</script>";
}

QByteArray storingPage(const QByteArray &kind) {
    if (kind == "buffers")
        return pageStoring("intoDatabase('kept', range(count).map(i => chunk(i).buffer), done);");
    if (kind == "blobs")
        return pageStoring(
            "intoDatabase('kept', range(count).map(i => new Blob([chunk(i)])), done);");
    if (kind == "caches")
        return pageStoring("caches.open('kept').then(c => Promise.all(range(count).map("
                           "i => c.put('/thing' + i, new Response(chunk(i)))))).then(done, done);");
    // One database after another, each with one mebibyte.
    return pageStoring("const next = (i) => i < count ? intoDatabase('db' + i, [chunk(i)], "
                       "() => next(i + 1)) : done(); next(0);");
}

// The engine process's resident memory, in MiB.
qint64 residentMiB(qint64 engine) {
    QFile statm(QStringLiteral("/proc/%1/statm").arg(engine));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE) >> 20;
}

} // namespace

class TestEngineStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What a page stored goes once a later click has retired the page: the
    // engine process holds at most 64 MiB more than after a plain chat.
    void whatAPageStoresGoesWithIt_data() {
        QTest::addColumn<QByteArray>("kind");
        for (const char *kind : {"buffers", "blobs", "caches", "databases"})
            QTest::newRow(kind) << QByteArray(kind);
    }
    void whatAPageStoresGoesWithIt() {
        QFETCH(QByteArray, kind);
        EngineWindow w;
        QVERIFY(w.shown);
        LoopbackServer page{[](const QByteArray &target) {
            if (target.startsWith("/report/"))
                return LoopbackServer::page("<p>noted</p>");
            if (target.startsWith("/storing/"))
                return LoopbackServer::page(storingPage(target.mid(9)));
            return LoopbackServer::page("<p>a plain chat</p>");
        }};
        const auto loadAndWait = [&](const QString &path) {
            const qsizetype before = page.targets.size();
            w.platform.visiblePane->Navigate(page.url(path));
            return QTest::qWaitFor(
                [&] {
                    return page.targets.size() > before && page.targets.last() == path.toLatin1();
                },
                20000);
        };
        QVERIFY(loadAndWait(QStringLiteral("/plain")));
        QVERIFY(loadAndWait(QStringLiteral("/plain-again")));
        QTest::qWait(500);
        const qint64 engine = w.platform.engine.processId();
        QVERIFY(engine > 0);
        const auto residentMiB = [engine] { return ::residentMiB(engine); };
        const qint64 afterPlain = residentMiB();
        QVERIFY(loadAndWait(QStringLiteral("/storing/") + QString::fromLatin1(kind)));
        QTRY_VERIFY_WITH_TIMEOUT(page.targets.contains("/report/stored"), 60000);
        // It did store: the process holds it.
        QVERIFY2(residentMiB() > afterPlain + StoredMiB / 2,
                 qPrintable(QStringLiteral("%1 MiB after the plain chat, %2 MiB now")
                                .arg(afterPlain)
                                .arg(residentMiB())));
        QVERIFY(loadAndWait(QStringLiteral("/plain-after")));
        QTRY_VERIFY2_WITH_TIMEOUT(residentMiB() <= afterPlain + 64,
                                  qPrintable(QStringLiteral("%1 MiB after the plain chat, %2 MiB "
                                                            "after the storing page went")
                                                 .arg(afterPlain)
                                                 .arg(residentMiB())),
                                  20000);
    }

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

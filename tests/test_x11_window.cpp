// The real program's window as an X11 window manager and dock see it: its
// class names the desktop entry's StartupWMClass, and its hints offer one
// size, with neither resize handles nor maximise.
#include "tests/support/XServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// xwininfo looks the window up by this exact name, so it has to stay equal to the title the
// program sets.
const QString Title = QStringLiteral("蓝鹊在线聊天工具");

// What a command printed, or nothing when it failed.
QString outputOf(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program never started or ran past five seconds, so
    // callers see one empty string for each kind of failure.
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The window's id, once the window is on the screen.
QString windowId() {
    // While no window has the title, the output holds no id and the result is empty, which the
    // polling in initTestCase takes as "not yet".
    const QRegularExpressionMatch id =
        QRegularExpression(QStringLiteral("Window id: (0x[0-9a-f]+)"))
            .match(outputOf(QStringLiteral("xwininfo"), {QStringLiteral("-name"), Title}));
    return id.hasMatch() ? id.captured(1) : QString();
}

// A key's value in the desktop entry.
QString entryValue(const QString &key) {
    QFile entry(QStringLiteral(LANQUE_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QString &line : QString::fromUtf8(entry.readAll()).split(u'\n')) {
        // The "=" in the prefix keeps a key from matching a longer one that begins with it. For
        // StartupWMClass, 14 characters, the value starts at index 15. The first match wins,
        // whichever group it stands in.
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// Motif's bits, as window managers read them.
enum : unsigned { FunctionsGiven = 1, DecorationsGiven = 2 };
// Bit 1 inverts the rest: when it is set, the other bits name what is taken away instead of what
// is offered.
enum : unsigned { AllFunctions = 1, Resize = 2, Move = 4, Minimise = 8, Maximise = 16, Close = 32 };
enum : unsigned { AllDecorations = 1, ResizeHandles = 4, MaximiseButton = 64 };

} // namespace

// Qt Test runs initTestCase first and cleanupTestCase last, so both tests query the one running
// program through the id found at the start.
class TestX11Window : public QObject {
    Q_OBJECT

    lanque::test::XServer xServer;
    // Declared after xServer and so destroyed before it: the client goes before its display.
    QProcess program;
    QString id;

private Q_SLOTS:
    void initTestCase() {
        for (const char *tool : {"xwininfo", "xprop"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL("xwininfo and xprop are not installed (package x11-utils)");
        }
        if (const QString problem = xServer.start(); !problem.isEmpty())
            QFAIL(qPrintable(problem));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Forces an X11 client even in a session where Qt would pick another platform, since
        // xwininfo and xprop see only X11 windows.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"), {});
        QVERIFY(program.waitForStarted());
        // A started process has no window yet, so this polls for up to 30 seconds and keeps the id
        // for the tests.
        QVERIFY(QTest::qWaitFor(
            [&] {
                id = windowId();
                return !id.isEmpty();
            },
            30000));
    }
    void cleanupTestCase() {
        program.terminate();
        program.waitForFinished(10000);
    }

    void itsClassIsTheEntrysWindowClass() {
        const QString wmClass = outputOf(QStringLiteral("xprop"),
                                         {QStringLiteral("-id"), id, QStringLiteral("WM_CLASS")});
        const QString entryClass = entryValue(QStringLiteral("StartupWMClass"));
        // Tells a missing or unreadable entry apart from a class that differs.
        QVERIFY(!entryClass.isEmpty());
        // WM_CLASS holds two strings, the instance name and then the class; the desktop entry is
        // held against the second.
        QCOMPARE(wmClass.trimmed(),
                 QStringLiteral("WM_CLASS(STRING) = \"lanque\", \"%1\"").arg(entryClass));
    }

    void itsHintsOfferOneSize() {
        const QString said = outputOf(QStringLiteral("xprop"), {QStringLiteral("-id"), id,
                                                                QStringLiteral("_MOTIF_WM_HINTS")});
        const QRegularExpressionMatch hints =
            QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)"))
                .match(said);
        QVERIFY2(hints.hasMatch(), qPrintable(said));
        const unsigned flags = hints.captured(1).toUInt(nullptr, 16);
        const unsigned functions = hints.captured(2).toUInt(nullptr, 16);
        const unsigned decorations = hints.captured(3).toUInt(nullptr, 16);
        // The flags say which of the other fields count. Without both bits a window manager
        // ignores the values checked below.
        QCOMPARE(flags & (FunctionsGiven | DecorationsGiven), FunctionsGiven | DecorationsGiven);
        // Listed, not "all but these".
        QCOMPARE(functions & AllFunctions, 0u);
        QCOMPARE(decorations & AllDecorations, 0u);
        // For example, functions of 0x2c are 4 + 8 + 32: masked with 18 they give 0, and masked
        // with 44 they give 44, so both checks pass.
        QCOMPARE(functions & (Resize | Maximise), 0u);
        QCOMPARE(decorations & (ResizeHandles | MaximiseButton), 0u);
        // What it does offer stays: moving, minimising, closing.
        QCOMPARE(functions & (Move | Minimise | Close), Move | Minimise | Close);
        // And its normal hints say one size: minimum and maximum alike.
        const QString normal =
            outputOf(QStringLiteral("xprop"),
                     {QStringLiteral("-id"), id, QStringLiteral("WM_NORMAL_HINTS")});
        const QRegularExpressionMatch minimum =
            QRegularExpression(QStringLiteral("minimum size: (\\d+) by (\\d+)")).match(normal);
        const QRegularExpressionMatch maximum =
            QRegularExpression(QStringLiteral("maximum size: (\\d+) by (\\d+)")).match(normal);
        // A missing minimum or maximum fails here and prints what xprop said, before two empty
        // captures could compare as equal.
        QVERIFY2(minimum.hasMatch() && maximum.hasMatch(), qPrintable(normal));
        QCOMPARE(minimum.captured(1), maximum.captured(1));
        QCOMPARE(minimum.captured(2), maximum.captured(2));
    }
};

QTEST_GUILESS_MAIN(TestX11Window)
#include "test_x11_window.moc"

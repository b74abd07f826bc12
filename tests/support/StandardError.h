#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace lanque::test {

// What a program printed on standard error, a line each, but the notice it
// gives when it runs as root, where the browser sandbox cannot be used.
inline QList<QByteArray> linesBesideTheSandboxNotice(const QByteArray &printed) {
    QList<QByteArray> lines = printed.split('\n');
    lines.removeAll(QByteArray());
    if (geteuid() == 0)
        lines.removeOne("lanque: running as root, so the browser sandbox is turned off");
    return lines;
}

// This process's standard error goes to a file from construction until
// release(): whatever writes to it, child processes started meanwhile too.
class CaughtStandardError {
public:
    CaughtStandardError() {
        if (!m_file.open())
            return;
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CaughtStandardError() { (void)release(); }
    CaughtStandardError(const CaughtStandardError &) = delete;
    CaughtStandardError &operator=(const CaughtStandardError &) = delete;

    bool isCaught() const { return m_saved >= 0; }
    // What was caught so far.
    QByteArray text() {
        std::fflush(stderr);
        QFile read(m_file.fileName());
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }
    // Gives standard error back; what was caught.
    QByteArray release() {
        const QByteArray caught = text();
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
        return caught;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// What `run` prints on this process's standard error.
template <class Run> QByteArray standardErrorOf(Run run) {
    CaughtStandardError caught;
    if (!caught.isCaught())
        return "cannot catch standard error";
    run();
    return caught.release();
}

} // namespace lanque::test

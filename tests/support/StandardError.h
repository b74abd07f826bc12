#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace lanque::test {

// What `run` prints on this process's standard error, caught in a file
// while it runs.
template <class Run> QByteArray standardErrorOf(Run run) {
    QTemporaryFile caught;
    if (!caught.open())
        return "cannot catch standard error";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(caught.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    caught.seek(0);
    return caught.readAll();
}

} // namespace lanque::test

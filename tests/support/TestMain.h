#pragma once

#include "app/StartUp.h"

#include <QApplication>
#include <QTest>

namespace lanque::test {

// Starts the application as the program does, then runs one test object.
template <class TestObject> int run(int argc, char *argv[]) {
    prepareStartEnvironment(runningAsRoot());
    QApplication application(argc, argv);
    TestObject tests;
    return QTest::qExec(&tests, argc, argv);
}

} // namespace lanque::test

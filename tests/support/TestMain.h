#pragma once

// The main() of every test here: QTest's own, except that a warning from QObject::connect or
// QObject::disconnect (a signature that names nothing, a null object) fails the test function
// that caused it, unless the test announced it with QTest::ignoreMessage.

#include <QObject>
#include <QTest>

// How many parts a program split into parts has (tonalis_add_test's PARTS); 0 for one not split.
#ifndef TONALIS_TEST_PARTS
#define TONALIS_TEST_PARTS 0
#endif

namespace kub::test {

// QTest::qExec, with connection warnings failing the test. A program split into parts runs the
// one given as "-part <k>" (1 to parts), and refuses to run without it.
int exec(QObject *testObject, int argc, char **argv, int parts = TONALIS_TEST_PARTS);

// The part this run of a program split into parts runs: the tables and functions of the other
// parts skip themselves where they ask it.
int part();

} // namespace kub::test

// QTest's main() around kub::test::exec, which runs the tests in a temporary working folder; the
// set-up macros are QTest's own, so each variant makes the same application object as the QTest
// macro it replaces.
#define TONALIS_TEST_MAIN_WRAPPER(TestObject, ...)                                                                    \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return kub::test::exec(&tc, argc, argv);                                                                       \
    }

// In place of QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN.
#define TONALIS_TEST_MAIN(TestObject) TONALIS_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define TONALIS_TEST_GUILESS_MAIN(TestObject) TONALIS_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define TONALIS_TEST_APPLESS_MAIN(TestObject) TONALIS_TEST_MAIN_WRAPPER(TestObject)

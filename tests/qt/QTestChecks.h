// QTest's checks, reported to GoogleTest: every widget test file is compiled with this header first.
//
// The widget tests run under GoogleTest, which never sees QTest's own log. A QVERIFY, a QCOMPARE or a
// QTRY_ wait that fails there only returns from the test, which then passes with the rest of it unrun.
// These take the place of QTest's macros of the same names, so a check that fails, or a wait that
// runs out, fails the test.
#pragma once

#include <QTest>

#include <gtest/gtest.h>

#undef QVERIFY
#undef QCOMPARE
#undef QTRY_VERIFY
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT

#define QVERIFY(statement) ASSERT_TRUE(statement)
#define QCOMPARE(actual, expected) ASSERT_EQ(actual, expected)

#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                              \
    do {                                                                                                     \
        (void)QTest::qWaitFor([&]() { return bool(expr); }, static_cast<int>(timeout));                      \
        ASSERT_TRUE(expr) << "still false after " << (timeout) << " ms";                                     \
    } while (false)
#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                                                 \
    do {                                                                                                     \
        (void)QTest::qWaitFor([&]() { return (actual) == (expected); }, static_cast<int>(timeout));          \
        ASSERT_EQ(actual, expected) << "after waiting " << (timeout) << " ms";                               \
    } while (false)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)
#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)

#pragma once

#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

// Waits until `condition` holds, letting events run, and fails the test when it still does not
// after `timeoutMs`. Qt's own QTRY_ macros tell a timeout to Qt's test log and return, which
// GoogleTest counts as a pass.
#define ASSERT_EVENTUALLY(condition, timeoutMs)                                                    \
    do {                                                                                           \
        const QDeadlineTimer eventuallyDeadline(timeoutMs);                                        \
        while (!(condition) && !eventuallyDeadline.hasExpired()) {                                 \
            QTest::qWait(10);                                                                      \
        }                                                                                          \
        ASSERT_TRUE(condition) << "still not so after " << (timeoutMs) << " ms";                   \
    } while (false)

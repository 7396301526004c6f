#pragma once

// For test executables (they link Qt Test): QTEST_MAIN with NuvApplication as the application object,
// so that errors escaping event handlers reach the central error display as they do in the program.

#include "platform/nuvapplication.h"

#include <QTest>

#define NUV_TEST_MAIN(TestObject)                                                                                      \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        NuvApplication app(argc, argv);                                                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

#include "support/test_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs inside a real QApplication (offscreen unless told otherwise), so
// widgets, the clipboard and printing work as in the program.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const quorrel::test::TestEnvironment environment;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

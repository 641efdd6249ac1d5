#include "support/test_environment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The tests of the rules run without widgets and without a display: a QCoreApplication is
// all they need (for paths, locales and processes).
int main(int argc, char** argv) {
    const quorrel::test::TestEnvironment environment;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

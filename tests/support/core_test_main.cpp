#include "support/test_home.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The tests of the rules run without widgets and without a display: a QCoreApplication is
// all they need (for paths, locales and processes).
int main(int argc, char** argv) {
    quorrel::test::SetUpTestProcess();
    const quorrel::test::TestHome home;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

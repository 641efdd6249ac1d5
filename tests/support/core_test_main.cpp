#include "support/test_home.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The tests of the rules run without widgets and without a display: a QCoreApplication is
// all they need (for paths, locales and processes).
int main(int argc, char** argv) {
    // Tests never read the user's registry stand-in: it names a file that cannot exist. A
    // test that needs one sets its own.
    qputenv("QUORREL_REGISTRY", "/dev/null/no-registry.ini");
    const quorrel::test::TestHome home;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

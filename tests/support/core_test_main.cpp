#include "platform/system/text_codec.h"
#include "support/test_home.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The tests of the rules run without widgets and without a display: a QCoreApplication is
// all they need (for paths, locales and processes).
int main(int argc, char** argv) {
    // Tests never read the user's registry stand-in: it names a file that cannot exist. A
    // test that needs one sets its own.
    qputenv("QUORREL_REGISTRY", "/dev/null/no-registry.ini");
    // The locale as the programs set it (C.UTF-8 where none is set), for this process and the
    // programs the tests start.
    quorrel::SetLocaleFromEnvironment();
    const quorrel::test::TestHome home;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

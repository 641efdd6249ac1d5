#include "platform/system/text_codec.h"
#include "support/test_home.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs inside a real QApplication (offscreen unless told otherwise), so
// widgets, the clipboard and printing work as in the program.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests never read the user's or the machine's registry records, nor take the bundled
    // plug-ins for a recorded folder: the stand-in reads a file that cannot exist instead. A
    // test that needs a record sets its own.
    qputenv("QUORREL_REGISTRY", "/dev/null/no-registry.ini");
    // The locale as the programs set it (C.UTF-8 where none is set), for this process and the
    // programs the tests start.
    quorrel::SetLocaleFromEnvironment();
    const quorrel::test::TestHome home;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

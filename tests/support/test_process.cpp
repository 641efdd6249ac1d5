#include "support/test_process.h"

#include "platform/system/text_codec.h"

#include <QtGlobal>

namespace quorrel::test {

void SetUpTestProcess() {
    // Tests never read the user's or the machine's registry records, nor take the bundled
    // plug-ins for a recorded folder: the stand-in reads a file that cannot exist instead. A
    // test that needs a record sets its own.
    qputenv("QUORREL_REGISTRY", "/dev/null/no-registry.ini");
    // The locale as the programs set it (C.UTF-8 where none is set).
    SetLocaleFromEnvironment();
    // No desktop portal, as there is no desktop session: Qt 6.8 asks the portal for its version
    // as it starts and leaks the watcher of that call when the program ends before the answer,
    // as the programs that tests start often do (LeakSanitizer reports it; no suppression can
    // name it, as Qt's frames without frame pointers end the allocations' stacks).
    qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
}

} // namespace quorrel::test

#pragma once

#include "platform/message_boxes.h"

#include <QString>
#include <functional>
#include <memory>

namespace quorrel {

// The platform services the main window talks to. The program fills them with the real Qt
// implementations; tests replace single members with scripted ones.
struct Services {
    // The running executable's full path: the settings file and the debug log are addressed
    // from its folder and base name.
    QString executablePath;
    std::unique_ptr<MessageBoxes> messageBoxes;
    // Ends the program at once (the event loop stops; no further handlers run).
    std::function<void()> endProgram;

    // The services of the running program: real message boxes, the real executable path.
    static Services Real();
};

} // namespace quorrel

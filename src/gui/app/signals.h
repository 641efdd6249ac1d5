#pragma once

#include <QStringList>
#include <functional>

namespace quorrel {

class FrmMain;

// Turns SIGTERM, SIGINT and SIGHUP into FrmMain::EndOnSignal, run by whichever event loop is
// running at the time (the main loop, or a modal box's or dialog's during start-up or later),
// as a session manager or a terminal expects.
void EndProgramOnTerminationSignals(FrmMain* window);

// The program's run in its window: the start-up, then the window and the event loop until
// the program ends; the exit code. A refused start, or a termination signal while the
// start-up showed a message, ends before the window opens. openWindow, when given, is asked
// once the start-up is through whether to open the window.
int RunProgram(FrmMain& window, const QStringList& arguments,
               const std::function<bool()>& openWindow = {});

} // namespace quorrel

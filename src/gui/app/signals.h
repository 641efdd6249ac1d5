#pragma once

#include <QObject>

class QWidget;

namespace quorrel {

// Turns SIGTERM, SIGINT and SIGHUP into a close of the given window, handled in the event
// loop like the close box (what a session manager or a terminal expects).
void CloseWindowOnTerminationSignals(QWidget* window);

} // namespace quorrel

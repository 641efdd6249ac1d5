/*
 * Fills the service set from the running Qt application, whose object must exist before the path
 * is asked for.
 */
#include "app/services.h"

#include "app/qt_message_boxes.h"

#include <QCoreApplication>

namespace quorrel {

Services Services::Real() {
    Services s;
    s.executablePath = QCoreApplication::applicationFilePath();
    s.messageBoxes = std::make_unique<QtMessageBoxes>();
    s.endProgram = [] { QCoreApplication::exit(0); };
    return s;
}

} // namespace quorrel

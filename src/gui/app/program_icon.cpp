/*
 * Builds one icon from PNG resources, one for each size from 16 to 256.
 */
#include "app/program_icon.h"

namespace quorrel {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quorrel-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace quorrel

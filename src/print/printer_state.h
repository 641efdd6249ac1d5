#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quorrel {

// MyPrinter: the record of the current printer.
struct PrinterRecord {
    QString DriverName;
    QString DeviceName;
    QString Port;
    std::int16_t PaperSize = 0;
    std::int16_t PaperHeight = 0;
    std::int16_t PaperWidth = 0;
    std::int16_t Copies = 0;
    std::int16_t Orientation = 0;
    std::intptr_t hDC = 0;
};

// The current printer, its settings buffer and the procedures that select and switch it.
class PrinterState {
public:
    PrinterRecord MyPrinter;
    QByteArray bytDevMode;
};

} // namespace quorrel

#pragma once

#include <QByteArray>
#include <QString>

// The printer-names block exchanged with the printer dialogs: three 16-bit offsets and a
// default flag, then 256 bytes holding driver name, device name and port, each NUL-terminated,
// the rest blanks. Offsets and lengths count bytes of the system code set.
namespace quorrel {

inline constexpr int DevNamesSize = 264;

struct PrinterNames {
    QString driver;
    QString device;
    QString port;
};

QByteArray BuildDevNames(const PrinterNames& names);
// Reads the three names at the offsets the block gives, each up to its NUL; a name whose
// offset lies outside the block reads as empty.
PrinterNames ReadDevNames(const QByteArray& block);

} // namespace quorrel

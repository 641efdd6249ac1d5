/*
 * Packs three printer names into a fixed-size block and unpacks them again, converting between Qt
 * strings and system-encoded bytes. Reading follows the stored offsets alone, so the names may lie
 * in another order than the one built here.
 */
#include "platform/printing/dev_names.h"

#include "platform/printing/dev_mode.h"
#include "platform/system/text_codec.h"

#include <algorithm>

namespace quorrel {
namespace {

constexpr int NamesOffset = 8;

// An offset below 8 would point into the header fields, so it reads as empty; a name without a NUL
// runs to the end of the block.
QString NameAt(const QByteArray& block, int offset) {
    if (offset < NamesOffset || offset >= block.size())
        return {};
    const qsizetype end = block.indexOf('\0', offset);
    return FromSystemText(block.mid(offset, (end < 0 ? block.size() : end) - offset));
}

} // namespace

QByteArray BuildDevNames(const PrinterNames& names) {
    const QByteArray driver = ToSystemText(names.driver);
    const QByteArray device = ToSystemText(names.device);
    const QByteArray port = ToSystemText(names.port);
    QByteArray block(DevNamesSize, ' ');
    const int driverOffset = NamesOffset;
    // An 8-byte driver name puts the device name at 8 + 8 + 1 = 17, the 1 being the NUL.
    const int deviceOffset = driverOffset + static_cast<int>(driver.size()) + 1;
    const int portOffset = deviceOffset + static_cast<int>(device.size()) + 1;
    SetDevModeUInt16(block, 0, static_cast<std::uint16_t>(driverOffset));
    SetDevModeUInt16(block, 2, static_cast<std::uint16_t>(deviceOffset));
    SetDevModeUInt16(block, 4, static_cast<std::uint16_t>(portOffset));
    SetDevModeUInt16(block, 6, 0);
    const QByteArray texts = driver + '\0' + device + '\0' + port + '\0';
    // The length replaced equals the length inserted, at most 256 bytes, so the block stays at
    // 264.
    block.replace(NamesOffset, std::min<qsizetype>(texts.size(), DevNamesSize - NamesOffset),
                  texts.left(DevNamesSize - NamesOffset));
    return block;
}

PrinterNames ReadDevNames(const QByteArray& block) {
    PrinterNames names;
    names.driver = NameAt(block, DevModeUInt16(block, 0));
    names.device = NameAt(block, DevModeUInt16(block, 2));
    names.port = NameAt(block, DevModeUInt16(block, 4));
    return names;
}

} // namespace quorrel

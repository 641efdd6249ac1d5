/*
 * Reads and writes the fields of a printer-settings record held in a QByteArray, both the public
 * part and the driver part behind it. The numeric accessors and the text helpers check their
 * bounds through Fits, and the other functions build on them. NewDevMode lays out a zeroed record
 * and its sizes, WriteDriverPart then fills the driver part, and ReadDriverPart accepts it only if
 * sizes, signature and version match.
 */
#include "platform/printing/dev_mode.h"

#include "platform/system/text_codec.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace quorrel {
namespace {

constexpr char DriverMagic[4] = {'Q', 'R', 'D', 'M'};
// ReadDriverPart takes a record with any other number as having no driver part.
constexpr std::uint16_t DriverVersion = 1;
// These offsets count from the start of the driver part, not of the record: the key fills bytes 8
// to 71, the width 72 to 75, the height 76 to 79, and the output file starts at 80. In the whole
// record the width is thus at 124 + 72 = 196.
constexpr int PageKeyOffset = 8;
constexpr int PageKeySize = 64;
constexpr int PageWidthOffset = 72;
constexpr int PageHeightOffset = 76;
constexpr int OutputFileOffset = DriverPartSize;

bool Fits(const QByteArray& record, int offset, int width) {
    return offset >= 0 && offset + width <= record.size();
}

// A NUL-terminated text field of a fixed width.
QByteArray ReadTextField(const QByteArray& record, int offset, int width) {
    if (!Fits(record, offset, width))
        return {};
    const char* start = record.constData() + offset;
    // Without a NUL, find stops at the field's end and the text is the full width.
    const auto length = static_cast<qsizetype>(std::find(start, start + width, '\0') - start);
    return QByteArray(start, length);
}

void WriteTextField(QByteArray& record, int offset, int width, const QByteArray& text) {
    if (!Fits(record, offset, width))
        return;
    char* start = record.data() + offset;
    // Clearing the whole field first removes the tail of a longer old text and supplies the NUL.
    // At most width - 1 bytes are copied, so 40 bytes for a 32-byte field are cut to 31.
    std::memset(start, 0, static_cast<size_t>(width));
    std::memcpy(start, text.constData(),
                static_cast<size_t>(std::min<qsizetype>(text.size(), width - 1)));
}

} // namespace

std::int16_t DevModeInt16(const QByteArray& record, int offset) {
    // The same 16 bits read as signed: 0xFFFF gives -1.
    return static_cast<std::int16_t>(DevModeUInt16(record, offset));
}

std::uint16_t DevModeUInt16(const QByteArray& record, int offset) {
    return Fits(record, offset, 2) ? qFromLittleEndian<quint16>(record.constData() + offset) : 0;
}

std::uint32_t DevModeUInt32(const QByteArray& record, int offset) {
    return Fits(record, offset, 4) ? qFromLittleEndian<quint32>(record.constData() + offset) : 0;
}

void SetDevModeInt16(QByteArray& record, int offset, std::int16_t value) {
    SetDevModeUInt16(record, offset, static_cast<std::uint16_t>(value));
}

void SetDevModeUInt16(QByteArray& record, int offset, std::uint16_t value) {
    if (Fits(record, offset, 2))
        qToLittleEndian<quint16>(value, record.data() + offset);
}

void SetDevModeUInt32(QByteArray& record, int offset, std::uint32_t value) {
    if (Fits(record, offset, 4))
        qToLittleEndian<quint32>(value, record.data() + offset);
}

QString DevModeDeviceName(const QByteArray& record) {
    return FromSystemText(ReadTextField(record, DevModeOffset::DeviceName, CchDeviceName));
}

void SetDevModeDeviceName(QByteArray& record, const QString& name) {
    WriteTextField(record, DevModeOffset::DeviceName, CchDeviceName, ToSystemText(name));
}

QByteArray NewDevMode(const QString& deviceName, int driverExtra) {
    // The sizes stored below must agree with this length, as the driver part functions check them
    // against it. With room for an output file, driverExtra is 80 + 1024 = 1104 and the record
    // 1228 bytes. driverExtra must fit the 16-bit field.
    QByteArray record(DevModePublicSize + driverExtra, '\0');
    SetDevModeDeviceName(record, deviceName);
    SetDevModeUInt16(record, DevModeOffset::SpecVersion, DM_SPECVERSION);
    SetDevModeUInt16(record, DevModeOffset::Size, DevModePublicSize);
    SetDevModeUInt16(record, DevModeOffset::DriverExtra, static_cast<std::uint16_t>(driverExtra));
    return record;
}

std::optional<DriverPart> ReadDriverPart(const QByteArray& record) {
    const int size = DevModeUInt16(record, DevModeOffset::Size);
    const int extra = DevModeUInt16(record, DevModeOffset::DriverExtra);
    // A record too short for its size fields reads them as 0 and fails here. Past this check the
    // signature compare stays inside the buffer.
    if (size != DevModePublicSize || extra < DriverPartSize || record.size() < size + extra)
        return std::nullopt;
    if (std::memcmp(record.constData() + size, DriverMagic, sizeof DriverMagic) != 0 ||
        DevModeUInt16(record, size + 4) != DriverVersion)
        return std::nullopt;
    DriverPart part;
    part.pageKey = ReadTextField(record, size + PageKeyOffset, PageKeySize);
    part.pageWidthUm = static_cast<std::int32_t>(DevModeUInt32(record, size + PageWidthOffset));
    part.pageHeightUm = static_cast<std::int32_t>(DevModeUInt32(record, size + PageHeightOffset));
    // A shorter driver part leaves outputFile empty.
    if (extra >= DriverPartSizeWithOutputFile)
        part.outputFile = FromSystemText(
            ReadTextField(record, size + OutputFileOffset, DriverPartOutputFileSize));
    return part;
}

void WriteDriverPart(QByteArray& record, const DriverPart& part) {
    const int size = DevModePublicSize;
    const int extra = DevModeUInt16(record, DevModeOffset::DriverExtra);
    // Too little room leaves the record unchanged, with no signature written.
    if (extra < DriverPartSize || record.size() < size + extra)
        return;
    std::memcpy(record.data() + size, DriverMagic, sizeof DriverMagic);
    SetDevModeUInt16(record, size + 4, DriverVersion);
    WriteTextField(record, size + PageKeyOffset, PageKeySize, part.pageKey);
    SetDevModeUInt32(record, size + PageWidthOffset, static_cast<std::uint32_t>(part.pageWidthUm));
    SetDevModeUInt32(record, size + PageHeightOffset,
                     static_cast<std::uint32_t>(part.pageHeightUm));
    if (extra >= DriverPartSizeWithOutputFile)
        WriteTextField(record, size + OutputFileOffset, DriverPartOutputFileSize,
                       ToSystemText(part.outputFile));
}

} // namespace quorrel

#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// A printer's settings record: a byte buffer whose first 124 bytes follow the classic public
// layout of a printer-settings record (little-endian fields at fixed offsets), followed by a
// driver part of our own that carries what the public part cannot hold: the exact page size
// of the queue and, for the PDF printer, the output file.
namespace quorrel {

inline constexpr int DevModePublicSize = 124;
inline constexpr int CchDeviceName = 32;
inline constexpr int CchFormName = 32;

// Byte offsets of the public fields.
namespace DevModeOffset {
inline constexpr int DeviceName = 0;
inline constexpr int SpecVersion = 32;
inline constexpr int DriverVersion = 34;
inline constexpr int Size = 36;
inline constexpr int DriverExtra = 38;
inline constexpr int Fields = 40;
inline constexpr int Orientation = 44;
inline constexpr int PaperSize = 46;
inline constexpr int PaperLength = 48;
inline constexpr int PaperWidth = 50;
inline constexpr int Scale = 52;
inline constexpr int Copies = 54;
inline constexpr int DefaultSource = 56;
inline constexpr int PrintQuality = 58;
inline constexpr int Color = 60;
inline constexpr int Duplex = 62;
inline constexpr int YResolution = 64;
inline constexpr int TTOption = 66;
inline constexpr int Collate = 68;
inline constexpr int FormName = 70;
inline constexpr int LogPixels = 102;
inline constexpr int BitsPerPel = 104;
inline constexpr int PelsWidth = 108;
inline constexpr int PelsHeight = 112;
inline constexpr int DisplayFlags = 116;
inline constexpr int DisplayFrequency = 120;
} // namespace DevModeOffset

// dmFields bits.
inline constexpr std::uint32_t DM_ORIENTATION = 0x1;
inline constexpr std::uint32_t DM_PAPERSIZE = 0x2;
inline constexpr std::uint32_t DM_PAPERLENGTH = 0x4;
inline constexpr std::uint32_t DM_PAPERWIDTH = 0x8;
inline constexpr std::uint32_t DM_SCALE = 0x10;
inline constexpr std::uint32_t DM_COPIES = 0x100;
inline constexpr std::uint32_t DM_COLLATE = 0x8000;

inline constexpr std::int16_t DMORIENT_PORTRAIT = 1;
inline constexpr std::int16_t DMORIENT_LANDSCAPE = 2;
// The paper codes of the classic numbering, 1 to 41.
inline constexpr std::int16_t DMPAPER_LETTER = 1;
inline constexpr std::int16_t DMPAPER_LETTERSMALL = 2;
inline constexpr std::int16_t DMPAPER_TABLOID = 3;
inline constexpr std::int16_t DMPAPER_LEDGER = 4;
inline constexpr std::int16_t DMPAPER_LEGAL = 5;
inline constexpr std::int16_t DMPAPER_STATEMENT = 6;
inline constexpr std::int16_t DMPAPER_EXECUTIVE = 7;
inline constexpr std::int16_t DMPAPER_A3 = 8;
inline constexpr std::int16_t DMPAPER_A4 = 9;
inline constexpr std::int16_t DMPAPER_A4SMALL = 10;
inline constexpr std::int16_t DMPAPER_A5 = 11;
inline constexpr std::int16_t DMPAPER_B4 = 12;
inline constexpr std::int16_t DMPAPER_B5 = 13;
inline constexpr std::int16_t DMPAPER_FOLIO = 14;
inline constexpr std::int16_t DMPAPER_QUARTO = 15;
inline constexpr std::int16_t DMPAPER_10X14 = 16;
inline constexpr std::int16_t DMPAPER_11X17 = 17;
inline constexpr std::int16_t DMPAPER_NOTE = 18;
inline constexpr std::int16_t DMPAPER_ENV_9 = 19;
inline constexpr std::int16_t DMPAPER_ENV_10 = 20;
inline constexpr std::int16_t DMPAPER_ENV_11 = 21;
inline constexpr std::int16_t DMPAPER_ENV_12 = 22;
inline constexpr std::int16_t DMPAPER_ENV_14 = 23;
inline constexpr std::int16_t DMPAPER_CSHEET = 24;
inline constexpr std::int16_t DMPAPER_DSHEET = 25;
inline constexpr std::int16_t DMPAPER_ESHEET = 26;
inline constexpr std::int16_t DMPAPER_ENV_DL = 27;
inline constexpr std::int16_t DMPAPER_ENV_C5 = 28;
inline constexpr std::int16_t DMPAPER_ENV_C3 = 29;
inline constexpr std::int16_t DMPAPER_ENV_C4 = 30;
inline constexpr std::int16_t DMPAPER_ENV_C6 = 31;
inline constexpr std::int16_t DMPAPER_ENV_C65 = 32;
inline constexpr std::int16_t DMPAPER_ENV_B4 = 33;
inline constexpr std::int16_t DMPAPER_ENV_B5 = 34;
inline constexpr std::int16_t DMPAPER_ENV_B6 = 35;
inline constexpr std::int16_t DMPAPER_ENV_ITALY = 36;
inline constexpr std::int16_t DMPAPER_ENV_MONARCH = 37;
inline constexpr std::int16_t DMPAPER_ENV_PERSONAL = 38;
inline constexpr std::int16_t DMPAPER_FANFOLD_US = 39;
inline constexpr std::int16_t DMPAPER_FANFOLD_STD_GERMAN = 40;
inline constexpr std::int16_t DMPAPER_FANFOLD_LGL_GERMAN = 41;
inline constexpr std::int16_t DMPAPER_USER = 256;
// Paper codes that Japanese printer drivers define for themselves.
inline constexpr std::int16_t DMPAPER_DRIVER_POSTCARD = 263; // はがき
inline constexpr std::int16_t DMPAPER_DRIVER_L = 281;        // L判, the photo print size
inline constexpr std::uint16_t DM_SPECVERSION = 0x0401;

// Little-endian access to a record; reads outside the buffer give 0, writes outside it are
// dropped, so a short or damaged record never reads or writes past its end.
std::int16_t DevModeInt16(const QByteArray& record, int offset);
std::uint16_t DevModeUInt16(const QByteArray& record, int offset);
std::uint32_t DevModeUInt32(const QByteArray& record, int offset);
void SetDevModeInt16(QByteArray& record, int offset, std::int16_t value);
void SetDevModeUInt16(QByteArray& record, int offset, std::uint16_t value);
void SetDevModeUInt32(QByteArray& record, int offset, std::uint32_t value);

// dmDeviceName: at most 31 bytes in the system code set, NUL-terminated.
QString DevModeDeviceName(const QByteArray& record);
void SetDevModeDeviceName(QByteArray& record, const QString& name);

// The driver part that follows the public part.
struct DriverPart {
    QByteArray pageKey;           // the queue's own key of the page size ("A4", "L", ...)
    std::int32_t pageWidthUm = 0; // the page in portrait, micrometres
    std::int32_t pageHeightUm = 0;
    QString outputFile; // PDF printer only
};

// Bytes of the driver part: the common part, and the common part plus the output file.
inline constexpr int DriverPartSize = 80;
inline constexpr int DriverPartOutputFileSize = 1024;
inline constexpr int DriverPartSizeWithOutputFile = DriverPartSize + DriverPartOutputFileSize;

// A new record of 124 + driverExtra bytes, all zero but for the header fields
// (dmDeviceName, dmSpecVersion, dmSize, dmDriverExtra).
QByteArray NewDevMode(const QString& deviceName, int driverExtra);

// The driver part of a record, or nothing when the record carries none of ours (too short,
// another layout, a damaged header).
std::optional<DriverPart> ReadDriverPart(const QByteArray& record);
// Writes the driver part into a record made by NewDevMode; fields that the record's driver
// part has no room for (the output file of a short part) are left out.
void WriteDriverPart(QByteArray& record, const DriverPart& part);

} // namespace quorrel

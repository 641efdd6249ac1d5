#pragma once

#include <QByteArray>

// PNG files taken apart and put together chunk by chunk, each chunk with the CRC-32 of its
// bytes as a reader checks it, for files that hold one change a test needs.
namespace quorrel::test {

// A chunk: its length, type, data and CRC.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data);

// The offset of the first chunk of the type (its length field), or -1.
qsizetype FindPngChunk(const QByteArray& png, const QByteArray& type);

// The file's image data: its IDAT chunks' bytes, joined.
QByteArray PngImageBytes(const QByteArray& png);

// The file with the chunk put in right after IHDR.
QByteArray WithPngChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data);

// The file with one byte of its first IDAT chunk's data inverted (its CRC left as it was).
QByteArray WithIdatByteFlipped(const QByteArray& png);

// The file without its IEND chunk.
QByteArray WithoutIend(const QByteArray& png);

// The file with its IHDR's interlace method set to 1 (Adam7), its CRC made anew.
QByteArray MarkedInterlaced(const QByteArray& png);

// An iCCP chunk's data: a name, the compression method (0) and the profile as a zlib stream.
QByteArray IccChunk(const QByteArray& icc);

// The profile that a gAMA chunk of 1/2.2 stands for, as the program builds it (grey: a grey
// profile).
QByteArray GammaIcc(bool grey);

// A profile whose tag table libpng takes but whose colorants and curves are not of a type that
// Little CMS reads: it cannot convert them.
QByteArray DamagedIcc();

} // namespace quorrel::test

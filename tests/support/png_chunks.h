#pragma once

#include <QByteArray>

// PNG files taken apart and put together chunk by chunk, each chunk with the CRC-32 of its
// bytes as a reader checks it, for files that hold one change a test needs.
namespace quorrel::test {

// A chunk: its length, type, data and CRC.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data);

// The offset of the first chunk of the type (its length field), or -1.
qsizetype FindPngChunk(const QByteArray& png, const QByteArray& type);

// The file with the chunk put in right after IHDR.
QByteArray WithPngChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data);

// The file with one byte of its first IDAT chunk's data inverted (its CRC left as it was).
QByteArray WithIdatByteFlipped(const QByteArray& png);

// The file without its IEND chunk.
QByteArray WithoutIend(const QByteArray& png);

// The file with its IHDR's interlace method set to 1 (Adam7), its CRC made anew.
QByteArray MarkedInterlaced(const QByteArray& png);

} // namespace quorrel::test

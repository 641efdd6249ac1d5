/*
 * Builds PNG chunks and edits whole PNG files held in memory, stepping from chunk to chunk after
 * the 8-byte signature. A chunk takes 12 bytes besides its data: length, type and CRC of 4 each.
 * The editing functions return a changed copy and use FindPngChunk's offset as it comes, so the
 * file given must hold the chunk they change.
 */
#include "support/png_chunks.h"

#include "common/png_colour_profile.h"

#include <QtEndian>
#include <cstdlib>
#include <zlib.h>

namespace quorrel::test {
namespace {

qsizetype ChunkLength(const QByteArray& png, qsizetype at) {
    return qsizetype(qFromBigEndian<quint32>(png.constData() + at));
}

} // namespace

QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    // The CRC covers type and data but not the length field, so both are joined first.
    const QByteArray body = type + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
        crc.data());
    return chunk + body + crc;
}

qsizetype FindPngChunk(const QByteArray& png, const QByteArray& type) {
    // IEND has no data and ends exactly at the file's size, so the bound must include equality for
    // it to be found.
    for (qsizetype at = 8; at + 12 <= png.size(); at += 12 + ChunkLength(png, at))
        if (png.mid(at + 4, 4) == type)
            return at;
    return -1;
}

QByteArray PngImageBytes(const QByteArray& png) {
    QByteArray data;
    for (qsizetype at = 8; at + 12 <= png.size(); at += 12 + ChunkLength(png, at))
        if (png.mid(at + 4, 4) == "IDAT")
            data += png.mid(at + 8, ChunkLength(png, at));
    return data;
}

QByteArray WithPngChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data) {
    const qsizetype afterHeader = 8 + 12 + 13;
    return png.left(afterHeader) + PngChunk(type, data) + png.mid(afterHeader);
}

QByteArray WithIdatByteFlipped(const QByteArray& png) {
    QByteArray damaged = png;
    const qsizetype idat = FindPngChunk(png, "IDAT");
    const qsizetype middle = idat + 8 + ChunkLength(png, idat) / 2;
    damaged[middle] = char(~damaged[middle]);
    return damaged;
}

QByteArray WithoutIend(const QByteArray& png) {
    const qsizetype iend = FindPngChunk(png, "IEND");
    return png.left(iend) + png.mid(iend + 12);
}

QByteArray MarkedInterlaced(const QByteArray& png) {
    QByteArray header = png.mid(8 + 8, 13);
    // Byte 12 is the last of IHDR's 13; the pixel data keeps its old order.
    header[12] = 1;
    return png.left(8) + PngChunk("IHDR", header) + png.mid(8 + 12 + 13);
}

QByteArray IccChunk(const QByteArray& icc) {
    // The 9 bytes are the 7 letters, the name's ending zero and the method; mid(4) drops the
    // length that qCompress puts before the zlib stream.
    return QByteArray("profile\0\0", 9) + qCompress(icc).mid(4);
}

QByteArray GammaIcc(bool grey) {
    std::size_t size = 0;
    void* icc = PngColourProfileIcc(0.45455, nullptr, grey ? 1 : 0, &size);
    const QByteArray bytes(static_cast<const char*>(icc), qsizetype(size));
    std::free(icc);
    return bytes;
}

QByteArray DamagedIcc() {
    QByteArray icc = GammaIcc(false);
    // Starting at 132, after the 128-byte header and the tag count, spares the header's colour
    // space fields, which can hold "XYZ " too.
    for (const char* type : {"XYZ ", "para", "curv"})
        for (qsizetype at = icc.indexOf(type, 132); at >= 0; at = icc.indexOf(type, at + 4))
            icc.replace(at, 4, "junk");
    return icc;
}

} // namespace quorrel::test

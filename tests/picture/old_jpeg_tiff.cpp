/*
 * Builds a small TIFF file in memory around a finished JPEG stream. SplitStream walks the marker
 * segments to the start of scan and cuts the coded data into strips; Put16 and Put32 append
 * little-endian numbers. OldJpegTiff appends the pieces in file order and takes each offset from
 * the size the file has at that moment. The directory therefore comes last, when the offsets its
 * entries hold are known, and its own position is patched into the header.
 */
#include "old_jpeg_tiff.h"

#include <QList>
#include <QtEndian>

namespace quorrel::test {
namespace {

// The stream up to the end of its start-of-scan segment, and its entropy-coded data cut at the
// restart markers (the markers and the end marker left out).
bool SplitStream(const QByteArray& jpeg, QByteArray& header, QList<QByteArray>& intervals) {
    // Skips the two bytes of the start-of-image marker, which has no length field.
    qsizetype i = 2;
    for (;;) {
        if (i + 4 > jpeg.size() || static_cast<std::uint8_t>(jpeg[i]) != 0xFF)
            return false;
        const auto marker = static_cast<std::uint8_t>(jpeg[i + 1]);
        // The length field counts itself but not the marker: a length of 16 moves i on by 18
        // bytes, to the next marker.
        i += 2 + qFromBigEndian<quint16>(jpeg.constData() + i + 2);
        if (marker == 0xDA)
            break;
    }
    header = jpeg.left(i);
    QByteArray current;
    for (; i < jpeg.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(jpeg[i]);
        const auto next = i + 1 < jpeg.size() ? static_cast<std::uint8_t>(jpeg[i + 1]) : 0;
        // A stuffed FF 00 does not match and stays in the data. The byte after the marker is
        // skipped too, so it does not start the next strip.
        if (b == 0xFF && next >= 0xD0 && next <= 0xD9) {
            intervals.append(current);
            current.clear();
            ++i;
            if (next == 0xD9)
                return true;
            continue;
        }
        current.append(static_cast<char>(b));
    }
    // The data ran out before an end marker; the caller turns this into an empty file.
    return false;
}

void Put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QByteArray OldJpegTiff(const QByteArray& jpeg, std::uint32_t width, std::uint32_t height,
                       const OldJpegLayout& layout) {
    QByteArray header;
    QList<QByteArray> strips;
    if (layout.rowsPerStrip == 0) {
        header = jpeg;
        strips.append(jpeg);
    } else if (!SplitStream(jpeg, header, strips)) {
        return {};
    }
    // Little-endian header, then the stream's pieces, the strip arrays and the directory.
    QByteArray file("II*\0\0\0\0\0", 8);
    const quint32 headerAt = 8;
    QList<quint32> offsets, counts;
    if (layout.rowsPerStrip == 0) {
        file.append(jpeg);
        offsets.append(headerAt);
        counts.append(static_cast<quint32>(jpeg.size()));
    } else {
        file.append(header);
        for (const QByteArray& s : strips) {
            offsets.append(static_cast<quint32>(file.size()));
            counts.append(static_cast<quint32>(s.size()));
            file.append(s);
        }
    }
    // TIFF wants its directory on an even offset. The arrays and the six bytes of bit depths that
    // follow have even lengths, so one padding byte here is enough.
    if (file.size() % 2)
        file.append('\0');
    const auto arraysAt = static_cast<quint32>(file.size());
    for (quint32 o : offsets)
        Put32(file, o);
    for (quint32 c : counts)
        Put32(file, c);
    const quint32 bitsAt = static_cast<quint32>(file.size());
    Put16(file, 8);
    Put16(file, 8);
    Put16(file, 8);
    const auto n = static_cast<quint32>(offsets.size());
    // A single offset or count fits into the entry's own four bytes; for several, the entry holds
    // the position of the array.
    const bool many = n > 1;

    struct Entry {
        quint16 tag, type;
        quint32 count, value; // a SHORT value in the low half
    };
    // Entries stand in ascending order of tag, as TIFF requires; the ones appended below must keep
    // to it.
    QList<Entry> entries = {
        {256, 4, 1, width},
        {257, 4, 1, height},
        {258, 3, 3, bitsAt},
        {259, 3, 1, 6}, // old-style JPEG
        {262, 3, 1, 6}, // YCbCr
        {273, 4, n, many ? arraysAt : offsets[0]},
        {277, 3, 1, 3},
    };
    if (layout.rowsPerStripTag)
        entries.append({278, 4, 1, layout.rowsPerStrip ? layout.rowsPerStrip : height});
    entries.append({279, 4, n, many ? arraysAt + 4 * n : counts[0]});
    entries.append({284, 3, 1, 1});
    entries.append({513, 4, 1, headerAt});
    entries.append({514, 4, 1, static_cast<quint32>(header.size())});
    // Two SHORT values share the field: 2 and 1 give 0x00010002, stored as 02 00 01 00.
    entries.append({530, 3, 2, static_cast<quint32>(layout.subH | layout.subV << 16)});

    // Must run before the first Put16 below, while the file's size is still the position of the
    // directory.
    qToLittleEndian(static_cast<quint32>(file.size()), file.data() + 4);
    Put16(file, static_cast<quint16>(entries.size()));
    for (const Entry& e : entries) {
        Put16(file, e.tag);
        Put16(file, e.type);
        Put32(file, e.count);
        Put32(file, e.value);
    }
    // A zero offset ends the chain of directories.
    Put32(file, 0);
    return file;
}

} // namespace quorrel::test

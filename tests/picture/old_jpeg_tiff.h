// Old-style JPEG TIFF files (compression 6), which libtiff reads but does not write: built
// here around a JPEG stream, in the two forms met in practice.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace quorrel::test {

struct OldJpegLayout {
    std::uint16_t subH = 2, subV = 2; // the YCbCr sampling tag
    // 0: the whole stream is one strip and the interchange format block (no restart markers
    // needed); else the stream's restart intervals are the strips, this many rows each, and the
    // interchange format block holds the tables.
    std::uint32_t rowsPerStrip = 0;
    bool rowsPerStripTag = true; // false: no RowsPerStrip tag at all
};

// The TIFF file for a baseline JPEG stream of width x height pixels in YCbCr; empty when the
// stream's markers cannot be followed.
QByteArray OldJpegTiff(const QByteArray& jpeg, std::uint32_t width, std::uint32_t height,
                       const OldJpegLayout& layout);

} // namespace quorrel::test

// The TIFF plug-in against libtiff's whole-picture RGBA read (the picture tiff2rgba writes), in
// this process and through the plug-in host: every picture of libtiff's own test set
// (tests/fixtures/pictures/libtiff) decodes to it or is refused as unsupported; the set holds
// old-style JPEG files of the kinds met in practice (a tile larger than its picture with colour
// sampled 2 x 2, one strip without RowsPerStrip, strips of 2 x 1 sampled colour). A damaged
// strip among many, which the plug-in reads on several threads, fails the decode.
#include "picture_reference.h"
#include "tiff_kinds.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cctype>
#include <cstdint>
#include <string>

using namespace quorrel::test;

namespace {

QString LibtiffPicture(const char* name) {
    return QStringLiteral(QUORREL_FIXTURES_DIR "/pictures/libtiff/") + QString::fromLatin1(name);
}

struct LibtiffCase {
    const char* file;
    std::int32_t result; // 0: decoded; 4: refused as a variant the plug-in lacks
};

void PrintTo(const LibtiffCase& c, std::ostream* os) {
    *os << c.file;
}

class LibtiffTestPicture : public ::testing::TestWithParam<LibtiffCase> {};

TEST_P(LibtiffTestPicture, DecodesAsLibtiffReadsItWholeOrIsRefused) {
    const LibtiffCase& c = GetParam();
    const QString path = LibtiffPicture(c.file);
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    ExpectTiffPluginGives(path, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LibtiffTestPicture,
    ::testing::Values(
        LibtiffCase{"ojpeg_zackthecat_subsamp22_single_strip.tiff", 0},
        LibtiffCase{"ojpeg_single_strip_no_rowsperstrip.tiff", 0},
        LibtiffCase{"ojpeg_chewey_subsamp21_multi_strip.tiff", 0},
        LibtiffCase{"custom_dir_EXIF_GPS.tiff", 0},
        LibtiffCase{"deflate-last-strip-extra-data.tiff", 0}, LibtiffCase{"logluv-3c-16b.tiff", 0},
        LibtiffCase{"lzw-single-strip.tiff", 0}, LibtiffCase{"minisblack-1c-16b.tiff", 0},
        LibtiffCase{"minisblack-1c-8b.tiff", 0}, LibtiffCase{"minisblack-2c-8b-alpha.tiff", 0},
        LibtiffCase{"miniswhite-1c-1b.tiff", 0}, LibtiffCase{"palette-1c-1b.tiff", 0},
        LibtiffCase{"palette-1c-4b.tiff", 0}, LibtiffCase{"palette-1c-8b.tiff", 0},
        LibtiffCase{"quad-lzw-compat.tiff", 0}, LibtiffCase{"quad-tile.jpg.tiff", 0},
        LibtiffCase{"rgb-3c-16b.tiff", 0}, LibtiffCase{"rgb-3c-8b.tiff", 0},
        LibtiffCase{"testfax4.tiff", 0}, LibtiffCase{"test_float64_predictor2_be_lzw.tif", 4},
        LibtiffCase{"test_float64_predictor2_le_lzw.tif", 4},
        LibtiffCase{"test_ifd_loop_to_first.tif", 0}, LibtiffCase{"test_ifd_loop_to_self.tif", 0},
        LibtiffCase{"test_two_ifds.tif", 0}, LibtiffCase{"tiff_with_subifd_chain.tif", 0}),
    [](const auto& row) {
        std::string name;
        for (const char* p = row.param.file; *p && *p != '.'; ++p)
            name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return name;
    });

// --- a damaged strip among many --------------------------------------------------------------

// A strip far into the picture whose data lies past the end of the file: the decode fails as
// damaged, whichever reader meets it, and nothing is handed back.
TEST(TiffOfManyStrips, ADamagedStripFailsTheDecode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.tif"));
    for (TiffKind kind : {TiffRgb8, TiffDeflate, TiffMinIsBlack8}) {
        ASSERT_EQ(WriteTiffKind(QFile::encodeName(path).constData(), kind, 157, 1510), 0);
        // The strip offsets, as the file stores them (little-endian, 32 bits each).
        TIFF* tif = TIFFOpenExt(QFile::encodeName(path).constData(), "r", nullptr);
        ASSERT_NE(tif, nullptr);
        const std::uint32_t strips = TIFFNumberOfStrips(tif);
        QByteArray offsets;
        for (std::uint32_t i = 0; i < strips; ++i) {
            const auto offset = static_cast<std::uint32_t>(TIFFGetStrileOffset(tif, i));
            for (int b = 0; b < 4; ++b)
                offsets.append(static_cast<char>((offset >> (8 * b)) & 0xFF));
        }
        TIFFClose(tif);
        ASSERT_GT(strips, 60u);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf(offsets);
        ASSERT_GE(at, 0);
        for (int b = 0; b < 4; ++b)
            bytes[at + 4 * 60 + b] = static_cast<char>(0xF0);
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        SCOPED_TRACE(kind);
        ExpectTiffPluginGives(path, 2);
    }
}

} // namespace

#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// Pictures whose numbers are in the colour space of an ICC profile that Debian ships, written
// by ImageMagick (which assigns the profile to the numbers as they are), and the colours that
// ImageMagick's colour-managed conversion to sRGB gives them: the reference that a print or a
// preview of such a picture is measured against.
namespace quorrel::test {

// The folders of the ICC profiles of colord-data, icc-profiles-free and Ghostscript.
QString ShippedProfile(const char* relativePath);

// A row of square patches, each `patch` pixels wide and high, side by side.
struct ColourPatches {
    // ImageMagick colour names, one a patch, in the picture's own space ("rgb(220,30,30)",
    // "gray(40)", "cmyk(10%,80%,70%,5%)").
    QStringList colours;
    // The colour space ImageMagick writes: "sRGB" (the numbers as they are), "Gray", "CMYK".
    const char* space = "sRGB";
    int patch = 32;
};

// Grey and CMYK patches that print and preview tests share: dark, middle and light greys; a
// red, a green and a dark neutral mixed from inks.
inline const QStringList GreyPatches{QStringLiteral("gray(40)"), QStringLiteral("gray(128)"),
                                     QStringLiteral("gray(200)")};
inline const QStringList CmykPatches{QStringLiteral("cmyk(10%,80%,70%,5%)"),
                                     QStringLiteral("cmyk(70%,5%,90%,10%)"),
                                     QStringLiteral("cmyk(20%,20%,20%,40%)")};

// Writes the patches to path (the format by its extension) with the profile assigned; extra:
// further ImageMagick options for the writer. False when ImageMagick fails.
bool WriteProfiledPicture(const QString& path, const ColourPatches& patches, const QString& profile,
                          const QStringList& extra = {});

// The centre colour of each patch of a file as ImageMagick's conversion to a screen's profile
// gives it (empty: sRGB); a file without a profile of its own (tagged false) is taken as sRGB.
std::vector<QRgb> ReferencePatchColours(const QString& path, const ColourPatches& patches,
                                        const QString& screenProfile = QString(),
                                        bool tagged = true);

// The first page of a PDF as Ghostscript renders it (colour-managed, like poppler); a null
// image when it fails.
QImage RenderPdfWithGhostscript(const QString& pdf, int dpi);

// Within `levels` of each other in every channel, with both colours in the message.
::testing::AssertionResult WithinLevels(QRgb actual, QRgb expected, int levels);

} // namespace quorrel::test

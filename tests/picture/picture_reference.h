// What the tests compare a plug-in's picture with.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <string>

namespace quorrel::test {

// The TIFF file's first picture as libtiff's RGBA interface reads it whole (the picture
// tiff2rgba writes), premultiplied samples composed over white as the TIFF plug-in composes
// them; a null image when libtiff cannot read it.
QImage WholeTiffRead(const QString& path);

// Where two pictures of one size first differ, or the empty text.
std::string FirstDifference(const QImage& got, const QImage& want);

// Decodes the TIFF file with the bundled plug-in, in this process and through the plug-in host,
// and expects the result each time: for 0, the pixels of WholeTiffRead; else nothing handed
// back.
void ExpectTiffPluginGives(const QString& path, std::int32_t result);

} // namespace quorrel::test

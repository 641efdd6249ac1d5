#pragma once

#include <QByteArrayView>

// Whether a BMP, GIF or JPEG file holds all the data its own structure announces. Qt's readers
// decode a truncated file without complaint (the missing rows come out grey or black), so the
// picture loader asks these first and reports a file that ends too early as damaged.
namespace quorrel {

// BMP (and DIB): the headers are whole, and the file reaches the end of the pixel rows that
// the header describes (for run-length data: its end-of-bitmap code).
bool IsCompleteBmp(QByteArrayView file);

// GIF: the header, the colour tables and the first frame's data blocks are whole.
bool IsCompleteGif(QByteArrayView file);

// JPEG: every segment is whole and the stream reaches its end-of-image marker.
bool IsCompleteJpeg(QByteArrayView file);

} // namespace quorrel

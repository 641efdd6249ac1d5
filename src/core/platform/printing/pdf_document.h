#pragma once

#include "platform/pictures/colour_profile.h"
#include "platform/pictures/encoded_picture.h"
#include "platform/printing/page_turn.h"

#include <QByteArray>
#include <QFileDevice>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace quorrel {

// A PDF file of pages with pictures on them, written as it is drawn: each picture goes to the
// file the moment it is drawn, a page's small content when the page ends, the page tree, the
// document information and the cross-reference table when the document is finished.
//
// Positions on a page are device pixels at the page's resolution from the sheet's top-left
// corner, y downwards. Pictures keep their pixels exactly: 8-bit RGB rows compressed without
// loss, row by row, straight into the file; a JPEG file's picture goes in as its own DCT
// stream. A picture is smoothed when it is stretched (/Interpolate) only when asked. A picture
// with a colour profile carries it (/ICCBased, each profile once in the file); one without is
// /DeviceRGB or /DeviceGray.
//
// Any failure to write makes every later call fail, and Finish() reports it.
class PdfDocument {
  public:
    // producer: the program that writes the document, as its information names it (plain
    // ASCII without parentheses or backslashes).
    explicit PdfDocument(QByteArray producer) : m_producer(std::move(producer)) {}
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Starts the document for the file and writes its head; false when it cannot be opened for
    // writing (see failure()), or while a document is open (which stays as it is). A file is
    // written beside the target and put in its place only when the document is finished whole:
    // until then, and on any failure, a file that is there stays as it was, and two documents
    // for one name never mix. A device (/dev/stdout, a pipe) is written to directly.
    // title: the document's title in its information.
    bool Open(const QString& path, const QString& title);
    // Ends the page being drawn, if any, and starts one of the given size in points whose
    // device has dotsPerInch pixels to the inch. turn: how the drawing lies on the page; a
    // turned drawing is as wide as the page is high, and its device pixels count from its own
    // top-left corner.
    bool BeginPage(QSizeF sizePoints, double dotsPerInch, PageTurn turn = PageTurn::None);
    // Draws the source rectangle of the picture (its pixels) into the destination (device
    // pixels; a negative width or height mirrors along that axis). profile: the colour space of
    // the picture's pixels (a grey one for a grey picture, whose samples then go in as grey).
    // False when nothing can be drawn (no page, an empty rectangle, a source outside the
    // picture, a number that is not finite or whose placement is not) or on a write failure;
    // nothing is written then.
    bool DrawImage(QRectF destination, const QImage& picture, QRectF source, bool smooth,
                   const ColourProfile& profile = {});
    // Draws a picture's encoded form (a JPEG file's stream, or a PNG file's image data),
    // upright, into the destination, as DrawImage draws the whole of the decoded picture.
    bool DrawJpeg(QRectF destination, const EncodedPicture& jpeg, bool smooth);
    // Each page of the document appears this many times (1 or more), one after the other, each
    // copy a page of its own that shares the page's pictures and drawing with it.
    void SetCopies(int copies) { m_copies = std::max(copies, 1); }
    // Ends the last page and the document and puts the file in place. False when any part of
    // the document could not be written (see failure()); the target is then as it was.
    bool Finish();
    // Drops the unfinished document; the target is as it was.
    void Discard();

    bool isOpen() const { return m_file && m_file->isOpen(); }
    // Why the last Open() or Finish() failed, naming the file, in Japanese; empty when it did
    // not.
    QString failure() const { return m_failure; }

  private:
    struct Page {
        int object = 0;
        QSizeF sizePoints;
        QTransform toPage; // device pixels to points, y upwards
        QByteArray content;
        QByteArray resources;
        int images = 0;
    };

    void Put(QByteArrayView bytes);
    void Flush();
    // Starts the disk's writing of what a file has been given since the last start, once
    // there is enough of it.
    void StartWriteBack();
    qint64 Offset() const { return m_written + m_buffer.size(); }
    int NewObject();
    void BeginObject(int object);
    void EndPage();
    // Places image object `image` on the page: the image's unit square mapped by `toDevice`,
    // clipped to `clip` (device pixels) unless it is empty.
    void Place(int image, const QTransform& toDevice, const QRectF& clip);
    // The image object of a PNG file's data, placed by toDevice.
    bool DrawPngData(const QTransform& toDevice, const EncodedPicture& png, bool smooth);
    // The colour space of an image with these samples: /DeviceRGB, /DeviceGray or
    // /DeviceCMYK without a profile, else the profile's /ICCBased object (written once).
    QByteArray ColourSpace(const ColourProfile& profile, int components);
    // Notes why writing failed, from the system's error number taken right after it.
    void NoteFailure(int systemError);

    std::unique_ptr<QFileDevice> m_file; // a QSaveFile, or a QFile on a device
    QString m_path;
    QString m_failure;
    QByteArray m_producer;
    QString m_title;
    QByteArray m_buffer;
    qint64 m_written = 0;
    qint64 m_writeBackFrom = 0; // where the bytes not yet sent on to the disk start
    bool m_failed = false;
    std::vector<qint64> m_offsets; // by object number - 1
    std::vector<int> m_pages;
    std::vector<QByteArray> m_pageDictionaries; // of the pages in m_pages, for their copies
    int m_copies = 1;
    Page m_page;
    std::map<QByteArray, int> m_profiles; // ICC objects written, by their bytes
};

} // namespace quorrel

#include "platform/printing/pdf_document.h"

#include "platform/printing/pixel_stream.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace quorrel {
namespace {

// The fixed objects: the catalogue, the page tree and the document information.
constexpr int CatalogObject = 1, PagesObject = 2, InfoObject = 3;

// Text is gathered until this much is waiting; longer pieces are written at once.
constexpr qsizetype BufferBytes = 256 * 1024;
// A file's bytes are sent on to the disk whenever this many more have been written, so that
// the sync at the end finds little left to write.
constexpr qint64 WriteBackBytes = 8 * 1024 * 1024;

bool Finite(double value) {
    return std::isfinite(value);
}

bool Finite(const QRectF& r) {
    return Finite(r.x()) && Finite(r.y()) && Finite(r.width()) && Finite(r.height());
}

bool Finite(const QTransform& t) {
    return Finite(t.m11()) && Finite(t.m12()) && Finite(t.m21()) && Finite(t.m22()) &&
           Finite(t.dx()) && Finite(t.dy());
}

// 0 when the running user may make files in the folder, otherwise the system's reason.
int WriteRefusal(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) ==
                   0
               ? 0
               : errno;
}

// Why a file could not be made at path: its folder's absence or refusal where there is one,
// otherwise the system's error number of the attempt.
int OpenRefusal(const QString& path, int systemError) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return ENOENT;
    if (const int refusal = WriteRefusal(folder))
        return refusal;
    return systemError;
}

QByteArray Number(double value) {
    if (std::abs(value) < 5e-7)
        return QByteArrayLiteral("0");
    QByteArray text = QByteArray::number(value, 'f', 6);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

QByteArray Number(qint64 value) {
    return QByteArray::number(value);
}

// A text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray TextString(const QString& text) {
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex() + '>';
}

QByteArray DateString(const QDateTime& time) {
    const int offset = time.offsetFromUtc() / 60;
    const int hours = std::abs(offset) / 60, minutes = std::abs(offset) % 60;
    return "(D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           (offset < 0 ? '-' : '+') + QByteArray::number(hours).rightJustified(2, '0') + '\'' +
           QByteArray::number(minutes).rightJustified(2, '0') + "')";
}

// The picture's unit square (y upwards, as an image lies in PDF) onto the pixels of `area`
// (y downwards).
QTransform UnitSquareTo(const QRectF& area) {
    return QTransform(area.width(), 0, 0, -area.height(), area.left(), area.top() + area.height());
}

// Source pixels onto the destination; a negative destination extent mirrors.
QTransform SourceToDestination(const QRectF& source, const QRectF& destination) {
    const double sx = destination.width() / source.width();
    const double sy = destination.height() / source.height();
    return QTransform(sx, 0, 0, sy, destination.left() - source.left() * sx,
                      destination.top() - source.top() * sy);
}

// The stored picture's pixels onto the upright picture's, as the decoder turns it: mirror
// and flip first, then a quarter turn clockwise.
QTransform StoredToUpright(QSize stored, QImageIOHandler::Transformations orientation) {
    const double w = stored.width(), h = stored.height();
    QTransform t;
    if (orientation.testFlag(QImageIOHandler::TransformationMirror))
        t *= QTransform(-1, 0, 0, 1, w, 0);
    if (orientation.testFlag(QImageIOHandler::TransformationFlip))
        t *= QTransform(1, 0, 0, -1, 0, h);
    if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
        t *= QTransform(0, 1, -1, 0, h, 0); // (x, y) -> (h - y, x)
    return t;
}

// A palette's colour space: its colours as RGB bytes in hexadecimal.
QByteArray IndexedSpace(const QList<QRgb>& palette) {
    QByteArray table;
    for (const QRgb colour : palette)
        table += char(qRed(colour)) + QByteArray(1, char(qGreen(colour))) + char(qBlue(colour));
    return "[/Indexed /DeviceRGB " + Number(qint64(palette.size() - 1)) + " <" + table.toHex() +
           ">]";
}

} // namespace

PdfDocument::~PdfDocument() {
    if (isOpen())
        Discard();
}

bool PdfDocument::Open(const QString& path, const QString& title) {
    // One document at a time: the one being written is left as it is.
    if (isOpen())
        return false;
    m_path = path;
    m_failure.clear();
    const QFileInfo target(path);
    errno = 0;
    bool opened = false;
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device or a pipe: written as it is, there is no file to replace.
        auto device = std::make_unique<QFile>(path);
        opened = device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        m_file = std::move(device);
    } else {
        auto file = std::make_unique<QSaveFile>(path);
        // In a folder where no file may be made, a file there that may be written is written
        // in place, as a save of the settings file is.
        file->setDirectWriteFallback(true);
        opened = file->open(QIODevice::WriteOnly);
        m_file = std::move(file);
    }
    if (!opened) {
        NoteFailure(target.isDir() ? EISDIR : OpenRefusal(path, errno));
        m_file.reset();
        return false;
    }
    m_title = title;
    m_buffer.clear();
    m_written = 0;
    m_writeBackFrom = 0;
    m_failed = false;
    m_offsets.assign(3, 0);
    m_pages.clear();
    m_pageDictionaries.clear();
    m_copies = 1;
    m_page = Page();
    m_profiles.clear();
    // The binary comment marks the file as binary to programs that look.
    Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    return !m_failed;
}

bool PdfDocument::BeginPage(QSizeF sizePoints, double dotsPerInch, PageTurn turn) {
    if (!isOpen() || m_failed || !Finite(sizePoints.width()) || !Finite(sizePoints.height()) ||
        sizePoints.isEmpty() || !Finite(dotsPerInch) || !(dotsPerInch > 0))
        return false;
    EndPage();
    m_page = Page();
    m_page.object = NewObject();
    m_page.sizePoints = sizePoints;
    const double s = 72.0 / dotsPerInch, w = sizePoints.width(), h = sizePoints.height();
    switch (turn) {
    case PageTurn::None: // (x, y) -> (x, h - y)
        m_page.toPage = QTransform(s, 0, 0, -s, 0, h);
        break;
    case PageTurn::Plus90: // the drawing's top-left corner at the page's bottom-left
        m_page.toPage = QTransform(0, s, s, 0, 0, 0);
        break;
    case PageTurn::Minus90: // the drawing's top-left corner at the page's top-right
        m_page.toPage = QTransform(0, -s, -s, 0, w, h);
        break;
    }
    return !m_failed;
}

void PdfDocument::Put(QByteArrayView bytes) {
    if (m_failed)
        return;
    if (m_buffer.size() + bytes.size() <= BufferBytes) {
        m_buffer.append(bytes);
        return;
    }
    Flush();
    if (bytes.size() < BufferBytes) {
        m_buffer.append(bytes);
        return;
    }
    errno = 0;
    if (m_file->write(bytes.data(), bytes.size()) != bytes.size()) {
        m_failed = true;
        NoteFailure(errno);
    }
    m_written += bytes.size();
    StartWriteBack();
}

void PdfDocument::StartWriteBack() {
    if (m_failed || m_written - m_writeBackFrom < WriteBackBytes ||
        !dynamic_cast<QSaveFile*>(m_file.get()))
        return;
    // Not waited for, and nothing if the system cannot: the finish still syncs the whole file.
    (void)::sync_file_range(m_file->handle(), m_writeBackFrom, m_written - m_writeBackFrom,
                            SYNC_FILE_RANGE_WRITE);
    m_writeBackFrom = m_written;
}

void PdfDocument::Flush() {
    if (m_failed || m_buffer.isEmpty())
        return;
    errno = 0;
    if (m_file->write(m_buffer) != m_buffer.size()) {
        m_failed = true;
        NoteFailure(errno);
    }
    m_written += m_buffer.size();
    m_buffer.clear();
    StartWriteBack();
}

int PdfDocument::NewObject() {
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size());
}

void PdfDocument::BeginObject(int object) {
    m_offsets[std::size_t(object) - 1] = Offset();
    Put(Number(qint64(object)) + " 0 obj\n");
}

void PdfDocument::Place(int image, const QTransform& toDevice, const QRectF& clip) {
    const QByteArray name = "/Im" + Number(qint64(++m_page.images));
    m_page.resources += name + ' ' + Number(qint64(image)) + " 0 R ";
    QByteArray& c = m_page.content;
    c += "q\n";
    if (!clip.isEmpty()) {
        const QRectF r = m_page.toPage.mapRect(clip);
        c += Number(r.left()) + ' ' + Number(r.top()) + ' ' + Number(r.width()) + ' ' +
             Number(r.height()) + " re W n\n";
    }
    const QTransform m = toDevice * m_page.toPage;
    c += Number(m.m11()) + ' ' + Number(m.m12()) + ' ' + Number(m.m21()) + ' ' + Number(m.m22()) +
         ' ' + Number(m.dx()) + ' ' + Number(m.dy()) + " cm\n" + name + " Do\nQ\n";
}

QByteArray PdfDocument::ColourSpace(const ColourProfile& profile, int components) {
    static const char* const Device[] = {"/DeviceGray", "/DeviceGray", "/DeviceRGB", "/DeviceRGB",
                                         "/DeviceCMYK"};
    const QByteArray device = Device[std::clamp(components, 1, 4)];
    if (profile.isNull() || profile.components() != components)
        return device;
    int& object = m_profiles[profile.icc()];
    if (object == 0) {
        object = NewObject();
        // The profile compressed, as PDF readers read it through the Flate filter.
        uLongf size = compressBound(uLong(profile.icc().size()));
        QByteArray packed(qsizetype(size), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                      reinterpret_cast<const Bytef*>(profile.icc().constData()),
                      uLong(profile.icc().size()), Z_BEST_COMPRESSION) != Z_OK) {
            m_failed = true;
            return device;
        }
        packed.truncate(qsizetype(size));
        BeginObject(object);
        Put("<< /N " + Number(qint64(components)) + " /Alternate " + device +
            " /Filter /FlateDecode /Length " + Number(qint64(packed.size())) + " >>\nstream\n");
        Put(packed);
        Put("\nendstream\nendobj\n");
    }
    return "[/ICCBased " + Number(qint64(object)) + " 0 R]";
}

bool PdfDocument::DrawImage(QRectF destination, const QImage& picture, QRectF source, bool smooth,
                            const ColourProfile& profile) {
    if (!isOpen() || m_failed || m_page.object == 0 || picture.isNull() || !Finite(destination) ||
        !Finite(source) || destination.width() == 0 || destination.height() == 0)
        return false;
    source = source.normalized();
    if (source.isEmpty() || !QRectF(picture.rect()).contains(source))
        return false;
    // Whole pixels that cover the source; a part of a pixel is cut off by a clip.
    const QRect area = source.toAlignedRect() & picture.rect();
    const bool partial = QRectF(area) != source;
    const QTransform toDevice = UnitSquareTo(area) * SourceToDestination(source, destination);
    // A number that no reader takes (an overflow of a huge stretch) is refused before anything
    // is written.
    if (!Finite(toDevice * m_page.toPage))
        return false;

    // The smallest exact form of the pixels: grey, a palette, or RGB. A picture with a colour
    // profile keeps its profile's own space: RGB samples, or grey ones for a grey profile.
    PixelForm form;
    if (profile.isNull())
        form = ChoosePixelForm(picture, area);
    else if (profile.model() == ColourModel::Grey)
        form.kind = PixelForm::Kind::Grey;
    const QByteArray bits = Number(qint64(form.bitsPerComponent));
    const QByteArray colours = Number(qint64(form.colours()));
    const QByteArray colourSpace = form.kind == PixelForm::Kind::Indexed
                                       ? IndexedSpace(form.palette)
                                       : ColourSpace(profile, form.colours());
    const int image = NewObject(), length = NewObject();
    BeginObject(image);
    Put("<< /Type /XObject /Subtype /Image /Width " + Number(qint64(area.width())) + " /Height " +
        Number(qint64(area.height())) + " /ColorSpace " + colourSpace + " /BitsPerComponent " +
        bits + " /Interpolate " + (smooth ? "true" : "false") +
        " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + colours +
        " /BitsPerComponent " + bits + " /Columns " + Number(qint64(area.width())) +
        " >> /Length " + Number(qint64(length)) + " 0 R >>\nstream\n");
    const qint64 start = Offset();
    const bool deflated = DeflatePixels(picture, area, form, [this](QByteArrayView bytes) {
        Put(bytes);
        return !m_failed;
    });
    const qint64 bytes = Offset() - start;
    Put("\nendstream\nendobj\n");
    BeginObject(length);
    Put(Number(bytes) + "\nendobj\n");
    if (!deflated)
        m_failed = true;
    if (m_failed)
        return false;
    Place(image, toDevice, partial ? destination.normalized() : QRectF());
    return true;
}

bool PdfDocument::DrawJpeg(QRectF destination, const EncodedPicture& jpeg, bool smooth) {
    if (!isOpen() || m_failed || m_page.object == 0 || jpeg.isNull() || jpeg.storedSize.isEmpty() ||
        !Finite(destination) || destination.width() == 0 || destination.height() == 0)
        return false;
    const QSize upright = jpeg.uprightSize();
    const QTransform toDevice =
        UnitSquareTo(QRectF(QPointF(0, 0), QSizeF(jpeg.storedSize))) *
        StoredToUpright(jpeg.storedSize, jpeg.orientation) *
        SourceToDestination(QRectF(QPointF(0, 0), QSizeF(upright)), destination);
    if (!Finite(toDevice * m_page.toPage))
        return false;
    if (!jpeg.flate.isEmpty())
        return DrawPngData(toDevice, jpeg, smooth);
    const QByteArray colourSpace = ColourSpace(jpeg.profile, jpeg.components);
    const int image = NewObject();
    BeginObject(image);
    Put("<< /Type /XObject /Subtype /Image /Width " + Number(qint64(jpeg.storedSize.width())) +
        " /Height " + Number(qint64(jpeg.storedSize.height())) + " /ColorSpace " + colourSpace +
        (jpeg.inverted && jpeg.components == 4 ? " /Decode [1 0 1 0 1 0 1 0]" : "") +
        " /BitsPerComponent 8 /Interpolate " + (smooth ? "true" : "false") +
        " /Filter /DCTDecode /Length " + Number(qint64(jpeg.jpeg.size())) + " >>\nstream\n");
    Put(jpeg.jpeg);
    Put("\nendstream\nendobj\n");
    if (m_failed)
        return false;
    Place(image, toDevice, QRectF());
    return true;
}

bool PdfDocument::DrawPngData(const QTransform& toDevice, const EncodedPicture& png, bool smooth) {
    const QByteArray colourSpace = png.palette.isEmpty()
                                       ? ColourSpace(png.profile, png.components)
                                       : "[/Indexed /DeviceRGB " +
                                             Number(qint64(png.palette.size() / 3 - 1)) + " <" +
                                             png.palette.toHex() + ">]";
    const QByteArray bits = Number(qint64(png.bits));
    const int image = NewObject();
    BeginObject(image);
    Put("<< /Type /XObject /Subtype /Image /Width " + Number(qint64(png.storedSize.width())) +
        " /Height " + Number(qint64(png.storedSize.height())) + " /ColorSpace " + colourSpace +
        " /BitsPerComponent " + bits + " /Interpolate " + (smooth ? "true" : "false") +
        " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " +
        Number(qint64(png.components)) + " /BitsPerComponent " + bits + " /Columns " +
        Number(qint64(png.storedSize.width())) + " >> /Length " + Number(qint64(png.flate.size())) +
        " >>\nstream\n");
    Put(png.flate);
    Put("\nendstream\nendobj\n");
    if (m_failed)
        return false;
    Place(image, toDevice, QRectF());
    return true;
}

void PdfDocument::EndPage() {
    if (m_page.object == 0)
        return;
    const int contents = NewObject();
    BeginObject(contents);
    Put("<< /Length " + Number(qint64(m_page.content.size())) + " >>\nstream\n" + m_page.content +
        "endstream\nendobj\n");
    BeginObject(m_page.object);
    const QByteArray dictionary =
        "<< /Type /Page /Parent " + Number(qint64(PagesObject)) + " 0 R /MediaBox [0 0 " +
        Number(m_page.sizePoints.width()) + ' ' + Number(m_page.sizePoints.height()) +
        "] /Resources << /XObject << " + m_page.resources + ">> >> /Contents " +
        Number(qint64(contents)) + " 0 R >>\nendobj\n";
    Put(dictionary);
    m_pages.push_back(m_page.object);
    m_pageDictionaries.push_back(dictionary);
    m_page = Page();
}

bool PdfDocument::Finish() {
    if (!isOpen())
        return false;
    EndPage();
    // The copies: the whole document again, page by page, as a printer collates them.
    const std::size_t pages = m_pages.size();
    for (int copy = 1; copy < m_copies && !m_failed; ++copy)
        for (std::size_t i = 0; i < pages; ++i) {
            const int object = NewObject();
            BeginObject(object);
            Put(m_pageDictionaries[i]);
            m_pages.push_back(object);
        }
    QByteArray kids;
    for (const int page : m_pages)
        kids += Number(qint64(page)) + " 0 R ";
    BeginObject(PagesObject);
    Put("<< /Type /Pages /Kids [ " + kids + "] /Count " + Number(qint64(m_pages.size())) +
        " >>\nendobj\n");
    BeginObject(CatalogObject);
    Put("<< /Type /Catalog /Pages " + Number(qint64(PagesObject)) + " 0 R >>\nendobj\n");
    BeginObject(InfoObject);
    Put("<< /Title " + TextString(m_title) + " /Producer (" + m_producer + ") /CreationDate " +
        DateString(QDateTime::currentDateTime()) + " >>\nendobj\n");

    const qint64 xref = Offset();
    QByteArray table =
        "xref\n0 " + Number(qint64(m_offsets.size()) + 1) + "\n0000000000 65535 f \n";
    for (const qint64 offset : m_offsets)
        table += Number(offset).rightJustified(10, '0') + " 00000 n \n";
    Put(table);
    Put("trailer\n<< /Size " + Number(qint64(m_offsets.size()) + 1) + " /Root " +
        Number(qint64(CatalogObject)) + " 0 R /Info " + Number(qint64(InfoObject)) +
        " 0 R >>\nstartxref\n" + Number(xref) + "\n%%EOF\n");
    Flush();
    errno = 0;
    bool written = !m_failed && m_file->error() == QFileDevice::NoError;
    if (auto* file = dynamic_cast<QSaveFile*>(m_file.get())) {
        if (!written)
            file->cancelWriting();
        // Flushes, syncs and renames over the target; cancelled, it leaves the target alone.
        written = file->commit() && written;
    } else {
        m_file->close();
        written = written && m_file->error() == QFileDevice::NoError;
    }
    if (!written && m_failure.isEmpty())
        NoteFailure(errno);
    m_file.reset();
    return written;
}

void PdfDocument::Discard() {
    if (auto* file = dynamic_cast<QSaveFile*>(m_file.get()))
        file->cancelWriting();
    m_file.reset();
}

void PdfDocument::NoteFailure(int systemError) {
    if (!m_failure.isEmpty())
        return;
    // The system's error number does not always survive Qt's own calls: a missing or read-only
    // folder is told from the path.
    const QFileInfo target(m_path);
    const QString folder = target.absolutePath();
    if (systemError == 0 || systemError == EINVAL) {
        if (!QFileInfo(folder).isDir())
            systemError = ENOENT;
        else
            systemError = WriteRefusal(folder);
    }
    QString cause;
    switch (systemError) {
    case EISDIR:
        cause = QStringLiteral("フォルダです");
        break;
    case ENOENT:
    case ENOTDIR:
        cause = QStringLiteral("フォルダ「%1」がありません").arg(QDir::toNativeSeparators(folder));
        break;
    case EACCES:
    case EPERM:
        cause = QStringLiteral("書き込む権限がありません");
        break;
    case EROFS:
        cause = QStringLiteral("読み取り専用のファイルシステムです");
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        cause = QStringLiteral("ディスクに空きがありません");
        break;
    case EIO:
        cause = QStringLiteral("入出力エラーが起きました");
        break;
    default:
        cause = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError))
                : m_file         ? m_file->errorString()
                                 : QStringLiteral("理由はわかりません");
    }
    m_failure = QStringLiteral("PDF ファイル「%1」に書き込めません：%2。").arg(m_path, cause);
}

} // namespace quorrel

/*
 * Picks a decoder from a path's extension and turns the file into a Picture with it.
 * ChooseDecoder's result goes to DecodePicture, which decodes at once, or to
 * DecodePictureForPrint, which puts off the decoding of a suitable PNG file and otherwise falls
 * back on DecodePicture. Neither tests supported(), so the caller has to do that first.
 */
#include "picture/picture_decoder.h"

#include "common/error_numbers.h"
#include "picture/load_picture_with_plugin.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_catalogue.h"
#include "platform/pictures/colour_transform.h"
#include "platform/pictures/encoded_picture.h"
#include "platform/pictures/picture_file.h"
#include "platform/system/debug_log.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"

#include <QFile>

#include <array>

namespace quorrel {
namespace {

// The file's bytes when it begins as a PNG file does; nothing for any other.
QByteArray ReadIfPng(const QString& path) {
    QFile file(path);
    // peek leaves the read position at 0, so readAll still returns the signature with the rest. A
    // file shorter than 8 bytes compares unequal.
    if (!file.open(QIODevice::ReadOnly) || file.peek(8) != QByteArrayView("\x89PNG\r\n\x1A\n", 8))
        return {};
    return file.readAll();
}

} // namespace

// The comparison is case-sensitive and relies on the lower-casing in PictureExtension.
bool IsNativeExtension(const QString& extension) {
    for (const char16_t* native : NativeExtensions)
        if (extension == QStringView(native))
            return true;
    return false;
}

QString PictureExtension(const QString& path) {
    // Without a dot lastIndexOf gives -1, so mid starts at 0; "a/B.JPG" has its dot at 3 and
    // yields "jpg".
    return path.mid(path.lastIndexOf(u'.') + 1).toLower();
}

PictureDecoder ChooseDecoder(const QString& path, const PluginCatalogue& catalogue) {
    PictureDecoder decoder;
    const QString extension = PictureExtension(path);
    if (IsNativeExtension(extension)) {
        decoder.native = true;
        return decoder;
    }
    // Tested only after the native extensions, which therefore decode without a catalogue.
    if (!catalogue.built())
        throw Error(ErrorNumber::SubscriptOutOfRange);
    for (const PluginRow& row : catalogue.PluginTable) {
        // The first match ends the search even when its file name is empty; later rows for the
        // extension are not tried.
        if (row.extension == extension) {
            decoder.pluginFile = row.fileName;
            break;
        }
    }
    return decoder;
}

std::shared_ptr<Picture> DecodePicture(const QString& path, const PictureDecoder& decoder,
                                       const QString& pluginFolder, PluginCalls& plugins,
                                       const DebugLog& log, QSize preview, PictureDepth depth) {
    std::shared_ptr<Picture> picture;
    if (decoder.native) {
        picture = LoadPictureFile(path, preview);
    } else {
        // The session lives to the end of this branch, past the reading of the plug-in's rows,
        // which must not outlast it.
        const std::unique_ptr<PluginSession> plugin =
            plugins.Load(pluginFolder + u'/' + decoder.pluginFile, PluginUse::Picture);
        picture = LoadPictureWithPlugin(*plugin, path, depth);
        // A PNG file's own image data goes along, for a printer that can take it as it is,
        // when its colour space is the one the plug-in gave the picture.
        if (picture) {
            EncodedPicture png = PdfReadyPng(ReadIfPng(path));
            if (SameColourSpace(png.profile, picture->Profile()))
                picture->KeepEncodedOriginal(std::move(png));
        }
    }
    if (picture)
        NoteIgnoredProfile(path, *picture, log);
    return picture;
}

void NoteIgnoredProfile(const QString& path, const Picture& picture, const DebugLog& log) {
    if (!picture.ColourNote().isEmpty())
        log.WriteDebugLog(
            QStringLiteral("色プロファイルを使わず sRGB として扱います: %1\r\n理由 : %2")
                .arg(path, picture.ColourNote()));
}

std::shared_ptr<Picture> DecodePictureForPrint(const QString& path, const PictureDecoder& decoder,
                                               const QString& pluginFolder,
                                               std::shared_ptr<PluginCalls> plugins,
                                               const DebugLog& log) {
    if (!decoder.native) {
        PngImageData png = ReadPngImageData(ReadIfPng(path));
        if (png.kind == PngImageData::Kind::Damaged)
            return nullptr;
        const QSize size = png.encoded.storedSize;
        // The cast widens the whole product: 30000 x 30000 x 4 is 3,600,000,000, too much for a
        // 32-bit int.
        if (png.kind == PngImageData::Kind::AsItIs &&
            std::int64_t(size.width()) * size.height() * 4 <= PictureMemoryLimit()) {
            // The pixels, should a printer want them, are the plug-in's as the window has them,
            // in the colour space of the file's own chunks.
            const QString pluginFile = pluginFolder + u'/' + decoder.pluginFile;
            // The lambda outlives this call, so it holds copies. plugins is moved from only on
            // this path, which returns; the fallback below still needs it.
            auto decode = [path, pluginFile, plugins = std::move(plugins),
                           space = png.colour.profile](QSize) {
                const std::unique_ptr<PluginSession> plugin =
                    plugins->Load(pluginFile, PluginUse::Picture);
                const std::shared_ptr<Picture> decoded = LoadPictureWithPlugin(*plugin, path);
                if (!decoded)
                    return QImage();
                QImage pixels = decoded->Image();
                // The picture is labelled below with the colour of the file's chunks, so pixels in
                // another space are converted to match.
                if (!(decoded->Profile() == space))
                    ConvertColours(pixels, decoded->Profile(), space.icc());
                return pixels;
            };
            auto picture = std::make_shared<Picture>(size, std::move(decode), QImage());
            picture->KeepEncodedOriginal(std::move(png.encoded));
            picture->SetColour(std::move(png.colour));
            NoteIgnoredProfile(path, *picture, log);
            return picture;
        }
    }
    // DecodePicture writes the profile note itself, so none is written here.
    return DecodePicture(path, decoder, pluginFolder, *plugins, log, QSize(), PictureDepth::Rgb24);
}

NaturalSize NaturalSizeOf(const Picture& picture) {
    // The division is done in double and narrowed last: a width of 28364 gives about 100.001 mm.
    return {ToSingle(picture.Width() / HiMetricPerPaperMm),
            ToSingle(picture.Height() / HiMetricPerPaperMm)};
}

} // namespace quorrel

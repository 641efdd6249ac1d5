#include "picture/picture_commands.h"

#include "app/error_report.h"
#include "app/program_names.h"
#include "app/settings.h"
#include "common/error_numbers.h"
#include "layout/picture_image.h"
#include "layout/window_layout.h"
#include "picture/picture_decoder.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_catalogue.h"
#include "picture/plugin_host_process.h"
#include "picture/plugin_load_wait.h"
#include "platform/dialogs/message_boxes.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace quorrel {

namespace {

// A file that was found but gave no picture leaves none: nothing is printable, the preview is
// empty and the caption is the program's own, as before the first picture.
void ForgetPicture(const PictureWindow& w) {
    w.imgPicture->hide();
    w.imgPicture->setPicture(std::shared_ptr<Picture>());
    w.layout->model().PictureRemoved();
    w.pictureFileName->clear();
    w.window->setWindowTitle(ProgramCaption());
}

} // namespace

void OpenFile(const PictureWindow& w, const QString& pathArgument) {
    // Set once the file is found: from then on a failure leaves no picture.
    bool found = false;
    try {
        const QString path = PictureFilePath(pathArgument);
        // Only a normal file: not a folder, not a hidden file.
        if (!IsNormalFile(path))
            return;
        found = true;
        // The caption names the file while it is being opened.
        *w.pictureFileName = FileNameOf(path);
        w.window->setWindowTitle(PictureCaption(*w.pictureFileName));
        w.imgPicture->hide();
        // The decoder by the extension.
        const PictureDecoder decoder = ChooseDecoder(path, *w.catalogue);
        if (!decoder.supported()) {
            ForgetPicture(w);
            ShowUnsupportedFormat(*w.messageBoxes);
            return;
        }
        // Decode. A plug-in is loaded for this one call, in a host process of its own, and
        // unloaded with its session; the pointer waits meanwhile, and after a few seconds the
        // user may stop the load.
        std::shared_ptr<Picture> picture;
        bool stopped = false;
        // The platform's loader may have decoded it already, while the window was being built.
        std::optional<std::shared_ptr<Picture>> early;
        if (w.early && decoder.native)
            early = w.early->Take(path, w.imgPicture->previewCoverSize());
        if (early) {
            picture = *early;
            if (picture)
                NoteIgnoredProfile(path, *picture, *w.debugLog);
        } else {
            std::optional<PluginLoadWait> wait;
            if (!decoder.native)
                wait.emplace(w.window, w.pluginHostLimits->stopOffer);
            HostPluginCalls plugins(w.programFolder, w.debugLog, *w.pluginHostLimits,
                                    [&wait] { return !wait || wait->KeepWaiting(); });
            picture = DecodePicture(path, decoder, w.settings->PluginPath, plugins, *w.debugLog,
                                    w.imgPicture->previewCoverSize());
            stopped = wait && wait->stopped();
        }
        // imgPicture holds the new picture, or none when decoding gave none.
        w.imgPicture->setPicture(picture);
        // A load the user stopped is no failure to report: the picture stays hidden and empty.
        if (stopped)
            return;
        // The natural size in paper millimetres, and the ratio.
        if (!picture)
            throw Error(ErrorNumber::ObjectNotSet);
        const auto [width, height] = NaturalSizeOf(*picture);
        // Laid out on the paper from its natural size, then shown.
        w.layout->model().PictureLoaded(width, height);
        w.imgPicture->show();
    } catch (const Error& error) {
        if (found)
            ForgetPicture(w);
        if (error.number() == ErrorNumber::InvalidPicture)
            ShowUnsupportedFormat(*w.messageBoxes);
        else
            w.showErrorReport(error, LocationLine(QStringLiteral("OpenFile")));
    }
}

QString PictureFilePath(const QString& pathArgument) {
    if (!pathArgument.isEmpty() && pathArgument.front() == u'"' && pathArgument.back() == u'"') {
        if (pathArgument.size() < 2)
            throw Error(ErrorNumber::InvalidArgument);
        return pathArgument.mid(1, pathArgument.size() - 2);
    }
    return pathArgument;
}

EarlyDecode DecodeAhead(const QString& pathArgument, QSize preview) {
    if (pathArgument.isEmpty() || preview.isEmpty())
        return {};
    try {
        const QString path = PictureFilePath(pathArgument);
        if (!IsNormalFile(path) || !IsNativeExtension(PictureExtension(path)))
            return {};
        return EarlyDecode::Start(path, preview);
    } catch (const Error&) {
        return {}; // the load reports it
    }
}

void ShowUnsupportedFormat(MessageBoxes& messageBoxes) {
    messageBoxes.Show(QStringLiteral("この形式には対応しておりません。"),
                      QStringLiteral("Orvanelle"), MessageIcon::Exclamation);
}

} // namespace quorrel

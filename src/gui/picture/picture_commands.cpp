#include "app/error_report.h"
#include "app/frm_main.h"
#include "app/program_names.h"
#include "common/error_numbers.h"
#include "layout/picture_image.h"
#include "layout/window_layout.h"
#include "picture/picture_decoder.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_host_process.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/wait_cursor.h"

#include <memory>
#include <optional>

namespace quorrel {

void FrmMain::OpenFile(const QString& pathArgument) {
    try {
        // One pair of enclosing quotes goes. A path of one quote asks for a text of
        // negative length.
        QString path = pathArgument;
        if (!path.isEmpty() && path.front() == u'"' && path.back() == u'"') {
            if (path.size() < 2)
                throw Error(ErrorNumber::InvalidArgument);
            path = path.mid(1, path.size() - 2);
        }
        // Only a normal file: not a folder, not a hidden file.
        if (!IsNormalFile(path))
            return;
        // The caption names the file even when its format turns out unsupported.
        pictureFileName = FileNameOf(path);
        setWindowTitle(PictureCaption(pictureFileName));
        imgPicture->hide();
        // The decoder by the extension.
        const PictureDecoder decoder = ChooseDecoder(path, catalogue);
        if (!decoder.supported()) {
            ShowUnsupportedFormat();
            return;
        }
        // Decode. A plug-in is loaded for this one call, in a host process of its own, and
        // unloaded with its session; the pointer waits meanwhile.
        std::shared_ptr<Picture> picture;
        {
            std::optional<WaitCursor> wait;
            if (!decoder.native)
                wait.emplace();
            HostPluginCalls plugins(AppPath(), &debugLog, services.pluginHostLimits);
            picture = DecodePicture(path, decoder, settings.PluginPath, plugins, debugLog,
                                    imgPicture->previewCoverSize());
        }
        // imgPicture holds the new picture, or none when decoding gave none.
        imgPicture->setPicture(picture);
        // The natural size in paper millimetres, and the ratio.
        if (!picture)
            throw Error(ErrorNumber::ObjectNotSet);
        const auto [w, h] = NaturalSizeOf(*picture);
        // Laid out on the paper from its natural size, then shown.
        layout->model().PictureLoaded(w, h);
        imgPicture->show();
    } catch (const Error& error) {
        if (error.number() == ErrorNumber::InvalidPicture)
            ShowUnsupportedFormat();
        else
            ShowErrorReport(error, LocationLine(QStringLiteral("OpenFile")));
    }
}

void FrmMain::ShowUnsupportedFormat() {
    services.messageBoxes->Show(QStringLiteral("この形式には対応しておりません。"),
                                QStringLiteral("Orvanelle"), MessageIcon::Exclamation);
}

} // namespace quorrel

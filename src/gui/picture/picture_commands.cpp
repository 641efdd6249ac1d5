#include "app/error_report.h"
#include "app/frm_main.h"
#include "layout/picture_image.h"
#include "layout/picture_layout.h"
#include "picture/load_picture_with_plugin.h"
#include "picture/plugin_calls.h"
#include "picture/rendlet_binding.h"
#include "platform/error.h"
#include "platform/error_numbers.h"
#include "platform/file_system.h"
#include "platform/numbers.h"
#include "platform/picture_file.h"
#include "platform/wait_cursor.h"

#include <QScrollBar>

#include <array>
#include <memory>

namespace quorrel {
namespace {

// The extensions that the platform's own loader decodes.
constexpr std::array NativeExtensions = {u"bmp", u"dib", u"gif", u"jpg", u"jpeg"};

// HiMetric units per millimetre of the preview paper.
constexpr double HiMetricPerPaperMm = 283.63636;

// The text after the last "." of the path, lower-cased; the whole path when it has none.
QString ExtensionOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'.') + 1).toLower();
}

bool IsNative(const QString& extension) {
    for (const char16_t* native : NativeExtensions)
        if (extension == QStringView(native))
            return true;
    return false;
}

// A size slider's value for a natural size in millimetres: the size in tenths, or the
// slider's maximum where the size reaches it.
void PrimeSizeSlider(QScrollBar* slider, float naturalMm, std::int16_t& skipSizeChange) {
    skipSizeChange = 1;
    const float maximum = ToSingle(slider->maximum() / 10.0);
    if (naturalMm < maximum)
        slider->setValue(ToInt16(naturalMm * 10.0f));
    else
        slider->setValue(slider->maximum());
}

} // namespace

void FrmMain::OpenFile(const QString& pathArgument) {
    try {
        // 1. One pair of enclosing quotes goes. A path of one quote asks for a text of
        // negative length.
        QString path = pathArgument;
        if (!path.isEmpty() && path.front() == u'"' && path.back() == u'"') {
            if (path.size() < 2)
                throw Error(ErrorNumber::InvalidArgument);
            path = path.mid(1, path.size() - 2);
        }
        // 2. Only a normal file: not a folder, not a hidden file.
        if (!IsNormalFile(path))
            return;
        // 3.-4.
        setWindowTitle(QStringLiteral("Lunavell - ") + FileNameOf(path));
        imgPicture->hide();
        // 5.-7. The decoder by the extension.
        const QString extension = ExtensionOf(path);
        QString pluginFile;
        if (!IsNative(extension)) {
            if (!catalogue.built())
                throw Error(ErrorNumber::SubscriptOutOfRange);
            for (const PluginRow& row : catalogue.PluginTable) {
                if (row.extension == extension) {
                    pluginFile = row.fileName;
                    break;
                }
            }
            if (pluginFile.isEmpty()) {
                ShowUnsupportedFormat();
                return;
            }
        }
        // 8. Decode.
        std::shared_ptr<Picture> picture;
        if (pluginFile.isEmpty()) {
            picture = LoadPictureFile(path, imgPicture->previewCoverSize());
        } else {
            // The plug-in is loaded for this one call, in a host process of its own, and
            // unloaded with its session; the pointer waits meanwhile.
            const WaitCursor wait;
            HostPluginCalls plugins(AppPath(), &debugLog, services.pluginHostLimits);
            const std::unique_ptr<PluginSession> plugin =
                plugins.Load(settings.PluginPath + u'/' + pluginFile, PluginUse::Picture);
            picture = LoadPictureWithPlugin(*plugin, path);
        }
        // 9.
        imgPicture->setPicture(picture);
        // 10. The natural size in paper millimetres, and the ratio.
        if (!picture)
            throw Error(ErrorNumber::ObjectNotSet);
        const float w = ToSingle(picture->Width() / HiMetricPerPaperMm);
        const float h = ToSingle(picture->Height() / HiMetricPerPaperMm);
        layout->PictureRatio = w / h;
        // 11.-14.
        imgPicture->setMmGeometry(0, 0, w, h);
        layout->UpdateSizeLimits();
        PrimeSizeSlider(sclPicW, w, layout->SkipSizeChange);
        PrimeSizeSlider(sclPicH, h, layout->SkipSizeChange);
        // 15.-16.
        layout->chkCenter_Click();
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

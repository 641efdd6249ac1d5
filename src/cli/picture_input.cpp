#include "cli/picture_input.h"

#include "app/plugin_place.h"
#include "app/settings.h"
#include "cli/terminal_messages.h"
#include "common/error_numbers.h"
#include "picture/picture_decoder.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_catalogue.h"
#include "picture/plugin_host_process.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/system/numbers.h"

namespace quorrel::cli {
namespace {

[[noreturn]] void CannotLoad(const QString& path, const QString& why) {
    throw Error(ErrorNumber::InvalidPicture,
                QStringLiteral("画像「%1」を読み込めません: %2").arg(path, why));
}

// The plug-in folder as the window's start-up settles it: the settings file's folder, or
// the one the image viewer records, as PluginPlace says.
QString PluginFolder(const SettingsFile& settings) {
    auto key = [&settings](const char* name) { return settings.Text(QString::fromLatin1(name)); };
    return PluginFolderOf(ReadSettingInt16(key("PluginPlace")), key("PluginPath"));
}

} // namespace

std::shared_ptr<Picture> LoadCommandLinePicture(const QString& path, const SettingsFile& settings,
                                                const QString& programFolder,
                                                const DebugLog& debugLog) {
    if (!IsNormalFile(path))
        CannotLoad(path, QStringLiteral("ファイルが見つかりません。"));
    const QString pluginFolder = PluginFolder(settings);
    // As the window: every plug-in call in a host process of its own.
    const auto plugins = std::make_shared<HostPluginCalls>(programFolder, &debugLog);
    PluginCatalogue catalogue;
    try {
        // A picture of the platform's own loader needs no plug-in: the catalogue, which asks
        // every plug-in in a host process of its own, is built for the other formats only.
        if (!IsNativeExtension(PictureExtension(path)))
            catalogue.BuildPluginTable(pluginFolder, *plugins);
    } catch (const Error& error) {
        // As at the window's start-up: the rows found before the failure stay.
        WriteError(QStringLiteral("quorrel-print: プラグインフォルダ「%1」の読み取りで失敗しまし"
                                  "た: %2（エラー番号 %3）")
                       .arg(pluginFolder, error.description())
                       .arg(error.number()));
    }
    const PictureDecoder decoder = ChooseDecoder(path, catalogue);
    if (!decoder.supported())
        CannotLoad(path, QStringLiteral("この形式には対応しておりません。"));
    std::shared_ptr<Picture> picture;
    try {
        // Printed, never shown: a PNG that goes into the PDF as it is is checked, not decoded.
        picture = DecodePictureForPrint(path, decoder, pluginFolder, plugins, debugLog);
    } catch (const Error& error) {
        if (error.number() == ErrorNumber::InvalidPicture)
            CannotLoad(path, QStringLiteral("この形式には対応しておりません。"));
        throw;
    }
    if (!picture)
        CannotLoad(
            path,
            QStringLiteral("プラグイン「%1」が画像を返しませんでした。").arg(decoder.pluginFile));
    return picture;
}

} // namespace quorrel::cli

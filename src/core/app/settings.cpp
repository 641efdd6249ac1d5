#include "app/settings.h"

#include "platform/file_system.h"
#include "platform/numbers.h"
#include "platform/profile_reader.h"
#include "platform/text_codec.h"

namespace quorrel {

QString ReadSetting(const QString& settingsFile, const QString& section, const QString& key) {
    return GetPrivateProfileString(section, key, QString(), 255, settingsFile);
}

QByteArray SettingsFileBytes(const SettingsValues& v) {
    const QStringList lines = {
        QStringLiteral(";このファイルは編集しないで下さい。"),
        QString(),
        QStringLiteral("[Option]"),
        QStringLiteral("Xpos=") + FormatSingle(v.xpos),
        QStringLiteral("Ypos=") + FormatSingle(v.ypos),
        QStringLiteral("Xsize=") + FormatSingle(v.xsize),
        QStringLiteral("Ysize=") + FormatSingle(v.ysize),
        QStringLiteral("Center=") + QString::number(v.center),
        QStringLiteral("KeepRatio=") + QString::number(v.keepRatio),
        QStringLiteral("MaxPrint=") + QString::number(v.maxPrint),
        QStringLiteral("PluginPlace=") + QString::number(v.pluginPlace),
        QStringLiteral("PluginPath=") + v.pluginPath,
        QStringLiteral("NotDupRun=") + QString::number(v.notDupRun),
        QStringLiteral("PrinterName=") + v.printerName,
    };
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToSystemText(line) + "\r\n";
    return bytes;
}

void SaveSettingsFile(const QString& settingsFile, const SettingsValues& values) {
    ReplaceFileContent(settingsFile, SettingsFileBytes(values));
}

} // namespace quorrel

#include "app/settings.h"

#include "platform/file_system.h"
#include "platform/numbers.h"
#include "platform/profile_reader.h"
#include "platform/registry.h"
#include "platform/text_codec.h"

#include <QFileInfo>

namespace quorrel {

QString AppPathOf(const QString& executablePath) {
    QString folder = QFileInfo(executablePath).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString SettingsFilePathOf(const QString& executablePath) {
    return AppPathOf(executablePath) + QFileInfo(executablePath).completeBaseName() +
           QStringLiteral(".ini");
}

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

QString ReadRegistryString(std::uint32_t rootKey, const QString& subKey, const QString& valueName,
                           std::int32_t valueType, const QString& defaultValue) {
    if (valueType != REG_SZ)
        return defaultValue;
    const auto value = QueryRegistryValue(rootKey, subKey, valueName);
    // The value must fit a 256-byte buffer with its terminating NUL.
    if (!value || value->size() > 255)
        return defaultValue;
    QByteArray text = *value;
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    return FromSystemText(text);
}

std::int32_t ReadRegistryNumber(std::uint32_t rootKey, const QString& subKey,
                                const QString& valueName, std::int32_t defaultValue) {
    const auto value = QueryRegistryValue(rootKey, subKey, valueName);
    if (!value)
        return defaultValue;
    bool ok = false;
    const qlonglong number = value->trimmed().toLongLong(&ok, 0);
    if (!ok || number < INT32_MIN || number > UINT32_MAX)
        return defaultValue;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

} // namespace quorrel

#include "app/settings.h"

#include "platform/system/file_system.h"
#include "platform/system/numbers.h"
#include "platform/system/profile_reader.h"
#include "platform/system/text_codec.h"

namespace quorrel {

namespace {
const QString OptionSection = QStringLiteral("Option");
// The reader's buffer: 254 bytes and the terminating NUL.
constexpr int ValueBuffer = 255;
} // namespace

SettingsFile SettingsFile::Read(const QString& path) {
    SettingsFile file;
    file.m_profile = ProfileFile::Load(path);
    return file;
}

QString SettingsFile::Text(const QString& key) const {
    return FromSystemText(
        CutToBuffer(m_profile.Value(OptionSection, key).value_or(QByteArray()), ValueBuffer));
}

bool SettingsFile::Holds(const QString& key) const {
    return m_profile.Value(OptionSection, key).has_value();
}

QString ReadSetting(const QString& settingsFile, const QString& section, const QString& key) {
    return GetPrivateProfileString(section, key, QString(), ValueBuffer, settingsFile);
}

SettingTexts SettingsKeyTexts(const SettingsValues& v) {
    return {
        {QStringLiteral("Xpos"), FormatSingle(v.xpos)},
        {QStringLiteral("Ypos"), FormatSingle(v.ypos)},
        {QStringLiteral("Xsize"), FormatSingle(v.xsize)},
        {QStringLiteral("Ysize"), FormatSingle(v.ysize)},
        {QStringLiteral("Center"), QString::number(v.center)},
        {QStringLiteral("KeepRatio"), QString::number(v.keepRatio)},
        {QStringLiteral("MaxPrint"), QString::number(v.maxPrint)},
        {QStringLiteral("PluginPlace"), QString::number(v.pluginPlace)},
        {QStringLiteral("PluginPath"), v.pluginPath},
        {QStringLiteral("NotDupRun"), QString::number(v.notDupRun)},
        {QStringLiteral("PrinterName"), v.printerName},
    };
}

QByteArray SettingsFileBytes(const SettingTexts& texts) {
    QStringList lines = {
        QStringLiteral(";このファイルは編集しないで下さい。"),
        QString(),
        QStringLiteral("[Option]"),
    };
    for (const auto& [key, text] : texts)
        lines << key + u'=' + text;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToSystemText(line) + "\r\n";
    return bytes;
}

QByteArray SettingsFileBytes(const SettingsValues& values) {
    return SettingsFileBytes(SettingsKeyTexts(values));
}

void SaveSettingsFile(const QString& settingsFile, const SettingTexts& texts) {
    ReplaceFileContent(settingsFile, SettingsFileBytes(texts));
}

void SaveSettingsFile(const QString& settingsFile, const SettingsValues& values) {
    SaveSettingsFile(settingsFile, SettingsKeyTexts(values));
}

void UnreadSettings::Take(const SettingsFile& stored) {
    m_stored.clear();
    for (const auto& entry : SettingsKeyTexts(SettingsValues{})) {
        if (stored.Holds(entry.first))
            m_stored[entry.first] = stored.Text(entry.first);
    }
}

void UnreadSettings::Stopped(const SettingTexts& state) {
    m_atStop = std::map<QString, QString>(state.begin(), state.end());
    m_stopped = true;
}

void UnreadSettings::ApplyTo(SettingTexts& texts) const {
    if (!m_stopped)
        return;
    for (auto& [key, text] : texts) {
        const auto stored = m_stored.find(key);
        const auto atStop = m_atStop.find(key);
        if (stored != m_stored.end() && atStop != m_atStop.end() && atStop->second == text)
            text = stored->second;
    }
}

} // namespace quorrel

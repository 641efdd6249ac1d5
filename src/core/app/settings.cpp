/*
 * Reads the settings file, turns settings into key texts and writes them back. SettingsFile::Read
 * keeps the parsed content with its code set; SettingsKeyTexts fixes the keys and their order;
 * SettingsFileBytes builds the new content, reusing stored bytes where a text has not changed.
 * UnreadSettings keeps stored texts from being overwritten by values that merely stand in the
 * program's state: Take and Stopped record both sides, and ApplyTo must run on the texts before
 * they are saved.
 */
#include "app/settings.h"

#include "platform/system/file_system.h"
#include "platform/system/numbers.h"
#include "platform/system/profile_reader.h"
#include "platform/system/text_codec.h"

#include <QFile>

namespace quorrel {

namespace {
const QString OptionSection = QStringLiteral("Option");
// The reader's buffer: 254 bytes and the terminating NUL.
constexpr int ValueBuffer = 255;
} // namespace

SettingsFile SettingsFile::Read(const QString& path) {
    SettingsFile file;
    QFile input(path);
    // A file that cannot be opened gives an object without any keys, the same as an empty file, so
    // callers get no error.
    if (!input.open(QIODevice::ReadOnly))
        return file;
    const QByteArray content = input.readAll();
    // Shift JIS is chosen only when the content is invalid in the initial code set and valid in
    // Shift JIS. When both fail, the initial one stays.
    if (!IsValidText(content, file.m_codeSet) && IsValidText(content, ShiftJisCodeSet))
        file.m_codeSet = ShiftJisCodeSet;
    file.m_profile = ProfileFile(content);
    return file;
}

QByteArray SettingsFile::Bytes(const QString& key) const {
    return CutToBuffer(m_profile.Value(OptionSection, key).value_or(QByteArray()), ValueBuffer,
                       m_codeSet);
}

QString SettingsFile::Text(const QString& key) const {
    return DecodeText(Bytes(key), m_codeSet);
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

QByteArray SettingsFileBytes(const SettingTexts& texts, const SettingsFile& stored) {
    const QString comment = QStringLiteral(";このファイルは編集しないで下さい。");
    // The file's own code set while every text fits it, else the system's.
    QByteArray codeSet = stored.codeSet();
    // A text fits when encoding and decoding it gives the same text back; a character the code set
    // lacks would come back changed.
    const auto fits = [&codeSet](const QString& text) {
        return DecodeText(EncodeText(text, codeSet), codeSet) == text;
    };
    bool allFit = fits(comment);
    for (const auto& [key, text] : texts)
        allFit = allFit && fits(text);
    if (!allFit)
        codeSet = SystemCodeSetName();
    QByteArray bytes = EncodeText(comment, codeSet) + "\r\n\r\n[Option]\r\n";
    for (const auto& [key, text] : texts) {
        // Stored bytes are reused only if the code set is still the file's own; after a switch to
        // the system's, they would be in the wrong encoding. Reuse keeps bytes that do not survive
        // decoding and encoding again.
        const bool unchanged =
            codeSet == stored.codeSet() && stored.Holds(key) && stored.Text(key) == text;
        bytes += EncodeText(key, codeSet) + '=' +
                 (unchanged ? stored.Bytes(key) : EncodeText(text, codeSet)) + "\r\n";
    }
    return bytes;
}

QByteArray SettingsFileBytes(const SettingsValues& values) {
    return SettingsFileBytes(SettingsKeyTexts(values));
}

void SaveSettingsFile(const QString& settingsFile, const SettingTexts& texts,
                      const SettingsFile& stored) {
    ReplaceFileContent(settingsFile, SettingsFileBytes(texts, stored));
}

void SaveSettingsFile(const QString& settingsFile, const SettingsValues& values) {
    SaveSettingsFile(settingsFile, SettingsKeyTexts(values));
}

void UnreadSettings::Take(const SettingsFile& stored) {
    m_stored.clear();
    // Default values serve here only to list the known keys; their texts are not used.
    for (const auto& entry : SettingsKeyTexts(SettingsValues{})) {
        if (stored.Holds(entry.first))
            m_stored[entry.first] = stored.Text(entry.first);
    }
}

void UnreadSettings::Stopped(const SettingTexts& state) {
    m_atStop = std::map<QString, QString>(state.begin(), state.end());
    m_stopped = true;
}

// Does nothing until Stopped has been called.
void UnreadSettings::ApplyTo(SettingTexts& texts) const {
    if (!m_stopped)
        return;
    for (auto& [key, text] : texts) {
        const auto stored = m_stored.find(key);
        const auto atStop = m_atStop.find(key);
        // A text equal to the one at the stop was not changed since, so the file's text takes its
        // place. With "10" stored and "0" at the stop, a "0" now becomes "10", while a "5" stays.
        if (stored != m_stored.end() && atStop != m_atStop.end() && atStop->second == text)
            text = stored->second;
    }
}

} // namespace quorrel

#pragma once

#include "platform/system/profile_reader.h"
#include "platform/system/text_codec.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace quorrel {

// The in-memory settings that no control or record of another subsystem holds.
struct AppSettings {
    std::int16_t NotDupRun = 0;
    std::int16_t PluginPlace = 0;
    QString PluginPath;
};

// Everything the settings file stores, in the order it is written.
struct SettingsValues {
    float xpos = 0, ypos = 0, xsize = 0, ysize = 0; // twips
    std::int16_t center = 0, keepRatio = 0, maxPrint = 0;
    std::int16_t pluginPlace = 0;
    QString pluginPath;
    std::int16_t notDupRun = 0;
    QString printerName;
};

// The settings file as one start-up reads it: once, then key by key from memory.
//
// The file is in the system code set. A file that is not, but is valid Shift_JIS (a file
// brought over from the program's home platform), is read as Shift_JIS, and saved in it again
// while every text fits; any other byte that the code set cannot decode is kept as it is
// (see text_codec.h), so that a value written back unchanged keeps its bytes.
class SettingsFile {
  public:
    SettingsFile() = default;
    // Reads the whole file; a missing or unreadable file holds no key.
    static SettingsFile Read(const QString& path);

    // One value of the "[Option]" section: at most 254 bytes of the file, decoded; empty when
    // missing.
    QString Text(const QString& key) const;
    // True when the file holds the key.
    bool Holds(const QString& key) const;
    // The bytes that Text decodes.
    QByteArray Bytes(const QString& key) const;

    // The code set the file was read in.
    const QByteArray& codeSet() const { return m_codeSet; }
    // True when the file was not in the system code set and was read as Shift_JIS.
    bool readAsShiftJis() const { return m_codeSet == ShiftJisCodeSet; }

  private:
    ProfileFile m_profile;
    QByteArray m_codeSet = SystemCodeSetName();
};

// One value of one section of the settings file, read from the disk on its own: at most 254
// bytes, empty when missing.
QString ReadSetting(const QString& settingsFile, const QString& section, const QString& key);

// The eleven keys with the texts that the file gives them, in the file's order.
using SettingTexts = std::vector<std::pair<QString, QString>>;
SettingTexts SettingsKeyTexts(const SettingsValues& values);

// The exact bytes of the settings file for the given values: fourteen CR LF lines in the
// system code set, or in the code set the file was read in when it differs and every text
// fits it; a value that is still the text read from the file keeps the file's bytes.
QByteArray SettingsFileBytes(const SettingTexts& texts, const SettingsFile& stored = {});
QByteArray SettingsFileBytes(const SettingsValues& values);
// Writes them; a failure throws quorrel::Error and leaves an existing file whole, except where
// it had to be overwritten in place (see ReplaceFileContent).
void SaveSettingsFile(const QString& settingsFile, const SettingTexts& texts,
                      const SettingsFile& stored = {});
void SaveSettingsFile(const QString& settingsFile, const SettingsValues& values);

// The keys of the settings file that a start-up stopped by an error never got to read. They
// are written back as the file held them, so that one bad value does not cost the user the
// others, as long as the program's state still gives them the text it gave when the start-up
// stopped (a value the user has changed since is written as it now stands).
class UnreadSettings {
  public:
    // Every key the settings file holds, with the text it gives it.
    void Take(const SettingsFile& stored);
    // The start-up has read the key (successfully or not).
    void Read(const QString& key) { m_stored.erase(key); }
    // The start-up stopped: the state's texts as they then stood.
    void Stopped(const SettingTexts& state);
    // The texts to write: the stored text for each unread, unchanged key.
    void ApplyTo(SettingTexts& texts) const;

  private:
    std::map<QString, QString> m_stored;
    std::map<QString, QString> m_atStop;
    bool m_stopped = false;
};

} // namespace quorrel

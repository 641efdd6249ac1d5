#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace quorrel {

// An INI file read and split into its entries once, looked up the way the classic
// private-profile reader does: section and key names match regardless of letter case, blanks
// around names and values are dropped, lines before the first section belong to no section,
// comment lines (";") are skipped, and the first entry of a key counts. A UTF-8 byte-order
// mark at the start of the file is skipped, and a value ends at its first NUL character.
// Values are the file's bytes, not decoded.
class ProfileFile {
  public:
    ProfileFile() = default;
    explicit ProfileFile(const QByteArray& content);
    // The file's entries; a file that is missing or cannot be read has none.
    static ProfileFile Load(const QString& filePath);

    // The value of a key; nothing when the section or the key is missing.
    std::optional<QByteArray> Value(const QString& section, const QString& key) const;

  private:
    struct Entry {
        QByteArray section;
        QByteArray key;
        QByteArray value;
    };
    std::vector<Entry> m_entries;
};

// The longest prefix of value that fits bufferSize - 1 bytes without cutting a character of
// the code set in two (a fixed buffer with its terminating NUL).
QByteArray CutToBuffer(const QByteArray& value, int bufferSize, const QByteArray& codeSet);

// One value of one INI file read from the disk: the value, or defaultValue when it is
// missing, cut to bufferSize - 1 bytes and decoded from the system code set.
QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, int bufferSize,
                                const QString& filePath);

// The same lookup without a size limit, as raw bytes of the file; nothing when the file,
// the section or the key is missing.
std::optional<QByteArray> ReadProfileValue(const QString& section, const QString& key,
                                           const QString& filePath);

} // namespace quorrel

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quorrel {

// Reads one value from an INI file the way the classic private-profile reader does: section
// and key names match regardless of letter case, blanks around names and values are dropped,
// lines before the first section belong to no section, and a missing file, section or key
// gives the default. A UTF-8 byte-order mark at the start of the file is skipped, and a value
// ends at its first NUL character. The result holds at most bufferSize - 1 bytes of the file's text
// (cut at a character boundary), decoded from the system code set.
QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, int bufferSize,
                                const QString& filePath);

// The same lookup without a size limit, as raw bytes of the file; nothing when the file,
// the section or the key is missing.
std::optional<QByteArray> ReadProfileValue(const QString& section, const QString& key,
                                           const QString& filePath);

} // namespace quorrel

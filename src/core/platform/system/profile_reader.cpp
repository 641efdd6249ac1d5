/*
 * Parses an INI file into a flat list of section, key and value entries in one pass, and answers
 * lookups by scanning that list. The constructor works on raw bytes; a lookup encodes the wanted
 * names to the system code set, so bytes are compared with bytes. Decoding a value for the caller
 * is left to the size-limited lookup, which cuts it to its buffer first.
 */
#include "platform/system/profile_reader.h"

#include "platform/system/text_codec.h"

#include <QFile>

#include <algorithm>

namespace quorrel {
namespace {

// The result is a view into the same bytes, so it must not outlive them.
QByteArrayView TrimBlanks(QByteArrayView bytes) {
    qsizetype begin = 0, end = bytes.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (begin < end && blank(bytes[begin]))
        ++begin;
    while (end > begin && blank(bytes[end - 1]))
        --end;
    return bytes.sliced(begin, end - begin);
}

// Only ASCII letters are folded; bytes above 0x7F must be equal.
bool SameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileFile::ProfileFile(const QByteArray& fileContent) {
    QByteArrayView content(fileContent);
    // An editor may put a UTF-8 byte-order mark before the first line.
    if (content.startsWith("\xEF\xBB\xBF"))
        content = content.sliced(3);
    bool inSection = false;
    QByteArray section;
    qsizetype start = 0;
    while (start <= content.size()) {
        // A last line without a line feed runs to the end of the content; the next start then lies
        // past it and ends the loop.
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        const QByteArrayView line = TrimBlanks(content.sliced(start, end - start));
        start = end + 1;
        if (line.startsWith('[')) {
            // "[ A ]" and an unclosed "[ A" both name the section "A"; text after the bracket is
            // ignored.
            const qsizetype close = line.indexOf(']');
            section =
                TrimBlanks(close < 0 ? line.sliced(1) : line.sliced(1, close - 1)).toByteArray();
            inSection = true;
            continue;
        }
        if (!inSection || line.startsWith(';'))
            continue;
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c".
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        // The value is text up to its first NUL, as a C string would end.
        QByteArrayView value = line.sliced(equals + 1);
        // Cutting before trimming also drops blanks that stand just before the NUL.
        const qsizetype nul = value.indexOf('\0');
        if (nul >= 0)
            value = value.first(nul);
        m_entries.push_back({section, TrimBlanks(line.first(equals)).toByteArray(),
                             TrimBlanks(value).toByteArray()});
    }
}

ProfileFile ProfileFile::Load(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ProfileFile(file.readAll());
}

std::optional<QByteArray> ProfileFile::Value(const QString& section, const QString& key) const {
    const QByteArray wantedSection = ToSystemText(section).trimmed();
    const QByteArray wantedKey = ToSystemText(key).trimmed();
    // Each entry carries its section's name, so a section that appears twice in the file is
    // searched as one.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return SameName(entry.section, wantedSection) && SameName(entry.key, wantedKey);
    });
    if (found == m_entries.end())
        return std::nullopt;
    return found->value;
}

QByteArray CutToBuffer(const QByteArray& value, int bufferSize, const QByteArray& codeSet) {
    const qsizetype maxBytes = std::max(0, bufferSize - 1);
    if (value.size() <= maxBytes)
        return value;
    // A cut inside a character leaves its first bytes undecoded where the whole value has the
    // character: the head's text is then no beginning of the value's.
    const QString whole = DecodeText(value, codeSet);
    // With bufferSize 3 and the UTF-8 bytes 61 C3 A9, the two-byte head ends inside the second
    // character and is refused, so 61 alone is returned.
    for (qsizetype n = maxBytes; n > 0; --n) {
        QByteArray head = value.left(n);
        if (whole.startsWith(DecodeText(head, codeSet)))
            return head;
    }
    return {};
}

std::optional<QByteArray> ReadProfileValue(const QString& section, const QString& key,
                                           const QString& filePath) {
    // The file is read and parsed anew on each call; for several lookups, keep one loaded
    // ProfileFile.
    return ProfileFile::Load(filePath).Value(section, key);
}

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, int bufferSize,
                                const QString& filePath) {
    // A key with an empty value counts as found and does not give the default.
    const QByteArray value =
        ReadProfileValue(section, key, filePath).value_or(ToSystemText(defaultValue));
    return FromSystemText(CutToBuffer(value, bufferSize, SystemCodeSetName()));
}

} // namespace quorrel

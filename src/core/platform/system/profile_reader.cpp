#include "platform/system/profile_reader.h"

#include "platform/system/text_codec.h"

#include <QFile>

namespace quorrel {
namespace {

QByteArray TrimBlanks(const QByteArray& bytes) {
    qsizetype begin = 0, end = bytes.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (begin < end && blank(bytes[begin]))
        ++begin;
    while (end > begin && blank(bytes[end - 1]))
        --end;
    return bytes.mid(begin, end - begin);
}

bool SameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The longest prefix of a value that fits maxBytes without cutting a character of the system
// code set in two.
QByteArray CutAtCharacter(const QByteArray& value, qsizetype maxBytes) {
    if (value.size() <= maxBytes)
        return value;
    for (qsizetype n = maxBytes; n > 0; --n) {
        const QByteArray head = value.left(n);
        if (ToSystemText(FromSystemText(head)) == head)
            return head;
    }
    return {};
}

} // namespace

std::optional<QByteArray> ReadProfileValue(const QString& section, const QString& key,
                                           const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray wantedSection = ToSystemText(section).trimmed();
    const QByteArray wantedKey = ToSystemText(key).trimmed();
    bool inSection = false;
    QByteArray content = file.readAll();
    // An editor may put a UTF-8 byte-order mark before the first line.
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArray line = TrimBlanks(rawLine);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray name = TrimBlanks(line.mid(1, close < 0 ? -1 : close - 1));
            inSection = SameName(name, wantedSection);
            continue;
        }
        if (!inSection || line.startsWith(';'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        if (SameName(TrimBlanks(line.left(equals)), wantedKey)) {
            // The value is text up to its first NUL, as a C string would end.
            QByteArray value = line.mid(equals + 1);
            const qsizetype nul = value.indexOf('\0');
            if (nul >= 0)
                value.truncate(nul);
            return TrimBlanks(value);
        }
    }
    return std::nullopt;
}

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, int bufferSize,
                                const QString& filePath) {
    const QByteArray value =
        ReadProfileValue(section, key, filePath).value_or(ToSystemText(defaultValue));
    return FromSystemText(CutAtCharacter(value, std::max(0, bufferSize - 1)));
}

} // namespace quorrel

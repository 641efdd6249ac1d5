#include "platform/system/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <clocale>
#include <langinfo.h>

namespace quorrel {
namespace {

QByteArray& Override() {
    static QByteArray name;
    return name;
}

QByteArray LocaleCodeSet() {
    // The program calls setlocale(LC_ALL, "") through QCoreApplication; ask the C library
    // which code set that locale uses.
    QByteArray name = nl_langinfo(CODESET);
    const QByteArray upper = name.toUpper();
    if (upper.isEmpty() || upper == "ANSI_X3.4-1968" || upper == "ASCII" || upper == "US-ASCII" ||
        upper == "UTF-8" || upper == "UTF8")
        return "UTF-8";
    return name;
}

bool IsUtf8(const QByteArray& name) {
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray SystemCodeSetName() {
    return Override().isEmpty() ? LocaleCodeSet() : Override();
}

void OverrideSystemCodeSet(const QByteArray& name) {
    Override() = name;
}

QByteArray ToSystemText(const QString& text) {
    const QByteArray name = SystemCodeSetName();
    if (!IsUtf8(name)) {
        QStringEncoder encoder(name.constData());
        if (encoder.isValid())
            return encoder.encode(text);
    }
    return text.toUtf8();
}

QString FromSystemText(const QByteArray& bytes) {
    const QByteArray name = SystemCodeSetName();
    if (!IsUtf8(name)) {
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

} // namespace quorrel

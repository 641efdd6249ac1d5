/*
 * Converts between QString and bytes in a code set so that undecodable input survives the round
 * trip. Decoding goes through iconv, or a hand-written UTF-8 decoder when the code set is UTF-8 or
 * unknown to iconv, and turns each undecodable byte into a marker code unit. Encoding splits the
 * text at those markers, converts the runs between them and puts the marked bytes back untouched.
 * The functions that name no code set take the override if one is set, otherwise the code set of
 * the C library's current locale, so the locale must be set before they are used.
 */
#include "platform/system/text_codec.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#include <optional>

namespace quorrel {

namespace {

// The override shared by the whole process; empty means that the locale decides.
QByteArray& Override() {
    static QByteArray name;
    return name;
}

QByteArray LocaleCodeSet() {
    // The program calls setlocale(LC_ALL, "") through QCoreApplication; ask the C library
    // which code set that locale uses.
    QByteArray name = nl_langinfo(CODESET);
    // Upper case serves only the comparison; any other name is returned as the locale spells it.
    const QByteArray upper = name.toUpper();
    if (upper.isEmpty() || upper == "ANSI_X3.4-1968" || upper == "ASCII" || upper == "US-ASCII" ||
        upper == "UTF-8" || upper == "UTF8")
        return "UTF-8";
    return name;
}

bool IsUtf8(const QByteArray& name) {
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
           name.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// The C library's names of Shift_JIS map 0x5C and 0x7E to the yen sign and the overline;
// code page 932, which the program's texts are written in, keeps them as "\" and "~".
QByteArray IconvName(const QByteArray& name) {
    static const std::array<const char*, 7> shiftJis = {
        "SHIFT_JIS", "SHIFT-JIS", "SJIS", "MS_KANJI", "CSSHIFTJIS", "WINDOWS-31J", "MS932"};
    for (const char* alias : shiftJis)
        if (name.compare(alias, Qt::CaseInsensitive) == 0)
            return QByteArray(ShiftJisCodeSet);
    return name;
}

// Byte b is kept as the unit 0xDC00 + b, so 0x83 becomes U+DC83 and subtracting 0xDC00 gives it
// back.
constexpr char16_t FirstByteMark = 0xDC00;

QChar ByteMark(char byte) {
    // The cast to unsigned char matters where char is signed: 0x83 would otherwise count as -125
    // and give U+DB83, outside the marker range.
    return QChar(static_cast<char16_t>(FirstByteMark + static_cast<unsigned char>(byte)));
}

// Calls text(run) for each run of decoded text and byte(b) for each kept byte, in order.
template <typename OnText, typename OnByte>
void SplitKeptBytes(const QString& text, OnText onText, OnByte onByte) {
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // The low half of a real pair can fall in the marker range: U+1F400 is D83D DC00. Pairs
        // are therefore stepped over whole before the marker test, and only a lone low surrogate
        // counts as a kept byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // a pair: one character
            continue;
        }
        if (unit >= FirstByteMark && unit <= FirstByteMark + 0xFF) {
            if (i > runStart)
                onText(QStringView(text).sliced(runStart, i - runStart));
            onByte(static_cast<char>(unit - FirstByteMark));
            runStart = i + 1;
        }
    }
    if (runStart < text.size())
        onText(QStringView(text).sliced(runStart));
}

// The length of the well-formed UTF-8 sequence at bytes[i], or 0.
int Utf8SequenceAt(const QByteArray& bytes, qsizetype i, char32_t& codePoint) {
    const auto byte = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past Unicode's end. E0 80 80, for example, has
    // the right shape but yields 0, below the minimum 0x800 for three bytes. Refusing encoded
    // surrogates also keeps decoded text from containing a marker that stands for no byte.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Only ever sets valid to false, so the caller must start it as true.
QString DecodeUtf8(const QByteArray& bytes, bool& valid) {
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const char c = bytes[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            text.append(QChar(static_cast<char16_t>(c)));
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const int length = Utf8SequenceAt(bytes, i, codePoint);
        if (length == 0) {
            // Only one byte is given up, and decoding resumes at the next: E3 81 41 becomes
            // U+DCE3, U+DC81 and "A".
            text.append(ByteMark(c));
            valid = false;
            ++i;
            continue;
        }
        const char32_t one[1] = {codePoint};
        text.append(QString::fromUcs4(one, 1));
        i += length;
    }
    return text;
}

// Decodes through iconv; a byte it cannot decode is kept. Empty and invalid when the code set
// is unknown to it.
std::optional<QString> DecodeIconv(const QByteArray& bytes, const QByteArray& codeSet,
                                   bool& valid) {
    iconv_t cd = iconv_open("UTF-8", IconvName(codeSet).constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QString text;
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    const auto flush = [&](char* outEnd) {
        text += QString::fromUtf8(out.constData(), outEnd - out.data());
    };
    while (true) {
        char* outPointer = out.data();
        std::size_t outLeft = static_cast<std::size_t>(out.size());
        // With the input used up, a call with null input makes iconv write out anything it still
        // holds back; the loop ends only after that call succeeds.
        const std::size_t done = inLeft == 0 ? iconv(cd, nullptr, nullptr, &outPointer, &outLeft)
                                             : iconv(cd, &in, &inLeft, &outPointer, &outLeft);
        // Saved at once, because the work in flush may change errno.
        const int error = errno;
        flush(outPointer);
        if (done != static_cast<std::size_t>(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        // The output buffer was full; its content is already in text, so the next round goes on
        // with an empty buffer from where in now stands.
        if (error == E2BIG)
            continue;
        // EILSEQ or EINVAL (a sequence cut at the end): keep one byte, start afresh after it.
        text.append(ByteMark(*in));
        valid = false;
        ++in;
        --inLeft;
        // Returns the converter to its initial state, so that the failed sequence does not affect
        // the bytes after it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return text;
}

QString Decode(const QByteArray& bytes, const QByteArray& codeSet, bool& valid) {
    valid = true;
    // When iconv does not know the code set, valid is still true here and the bytes are read as
    // UTF-8 instead.
    if (!IsUtf8(codeSet))
        if (std::optional<QString> text = DecodeIconv(bytes, codeSet, valid))
            return *text;
    return DecodeUtf8(bytes, valid);
}

// Encodes decoded text through iconv; a character the code set lacks becomes "?". Nothing
// when the code set is unknown.
std::optional<QByteArray> EncodeIconv(QStringView text, const QByteArray& codeSet) {
    iconv_t cd = iconv_open(IconvName(codeSet).constData(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    QByteArray out(utf8.size() * 4 + 16, Qt::Uninitialized);
    char* in = utf8.data();
    std::size_t inLeft = static_cast<std::size_t>(utf8.size());
    while (true) {
        char* outPointer = out.data();
        std::size_t outLeft = static_cast<std::size_t>(out.size());
        const std::size_t done = inLeft == 0 ? iconv(cd, nullptr, nullptr, &outPointer, &outLeft)
                                             : iconv(cd, &in, &inLeft, &outPointer, &outLeft);
        const int error = errno;
        bytes.append(out.constData(), outPointer - out.data());
        if (done != static_cast<std::size_t>(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        if (error == E2BIG)
            continue;
        // A character the code set lacks: one UTF-8 sequence.
        bytes.append('?');
        // Steps over the lead byte and its continuation bytes, so "é" (C3 A9) gives one "?" and
        // not two.
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    iconv_close(cd);
    return bytes;
}

} // namespace

QByteArray SystemCodeSetName() {
    return Override().isEmpty() ? LocaleCodeSet() : Override();
}

void SetLocaleFromEnvironment() {
    std::setlocale(LC_ALL, "");
    // Copied into a QByteArray because a later setlocale call may overwrite the string returned.
    const QByteArray characterType = std::setlocale(LC_CTYPE, nullptr);
    // The order of the conditions counts: the switch is tried only when LC_ALL is empty, since
    // LC_ALL outranks LC_CTYPE, and the environment is changed only if the C library accepted
    // C.UTF-8.
    if ((characterType == "C" || characterType == "POSIX") &&
        qEnvironmentVariableIsEmpty("LC_ALL") && std::setlocale(LC_CTYPE, "C.UTF-8"))
        qputenv("LC_CTYPE", "C.UTF-8");
}

void OverrideSystemCodeSet(const QByteArray& name) {
    Override() = name;
}

QByteArray EncodeText(const QString& text, const QByteArray& codeSet) {
    QByteArray bytes;
    const bool utf8 = IsUtf8(codeSet);
    SplitKeptBytes(
        text,
        [&](QStringView run) {
            std::optional<QByteArray> encoded;
            if (!utf8)
                encoded = EncodeIconv(run, codeSet);
            // A code set unknown to iconv falls back to UTF-8, matching Decode, so such text still
            // reads back the same.
            bytes += encoded ? *encoded : run.toUtf8();
        },
        [&](char byte) { bytes += byte; });
    return bytes;
}

QString DecodeText(const QByteArray& bytes, const QByteArray& codeSet) {
    bool valid = true;
    return Decode(bytes, codeSet, valid);
}

// Does a full decode and discards the text. Empty input is valid, and a code set unknown to iconv
// is judged as UTF-8.
bool IsValidText(const QByteArray& bytes, const QByteArray& codeSet) {
    bool valid = true;
    (void)Decode(bytes, codeSet, valid);
    return valid;
}

bool HoldsUndecodedBytes(const QString& text) {
    bool holds = false;
    const auto skipText = [](QStringView) {};
    SplitKeptBytes(text, skipText, [&holds](char) { holds = true; });
    return holds;
}

// For showing only: the byte values are gone from the result, so encoding it does not restore
// them.
QString DisplayText(const QString& text) {
    QString shown;
    SplitKeptBytes(
        text, [&shown](QStringView run) { shown += run; },
        [&shown](char) { shown += QChar::ReplacementCharacter; });
    return shown;
}

QByteArray ToSystemText(const QString& text) {
    return EncodeText(text, SystemCodeSetName());
}

QString FromSystemText(const QByteArray& bytes) {
    return DecodeText(bytes, SystemCodeSetName());
}

} // namespace quorrel

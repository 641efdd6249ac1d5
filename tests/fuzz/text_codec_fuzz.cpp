// Conversion between the system code set and the program's text, in UTF-8 and in Shift_JIS
// (the first byte picks): any bytes decode, in UTF-8 back to the same bytes, and any text, lone
// surrogates included, encodes.
#include "platform/system/text_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace quorrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    OverrideSystemCodeSet(data[0] & 1 ? QByteArray("Shift_JIS") : QByteArray("UTF-8"));
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const QByteArray back = ToSystemText(FromSystemText(bytes));
    // No byte is lost in UTF-8: what does not decode is kept. (Shift_JIS has characters with
    // two codes, which come back as the one code page 932 prefers.)
    if (!(data[0] & 1) && back != bytes)
        std::abort();

    // The same bytes taken as UTF-16 code units.
    QString units(static_cast<qsizetype>((size - 1) / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data + 1, static_cast<std::size_t>(units.size()) * 2);
    (void)FromSystemText(ToSystemText(units));
    return 0;
}

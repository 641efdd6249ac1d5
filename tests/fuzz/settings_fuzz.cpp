// The settings file reader and the reading of numbers from its values: any file gives texts
// and numbers or the one overflow error, never a crash.
#include "app/settings.h"
#include "fuzz_input_file.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"
#include "platform/system/profile_reader.h"
#include "platform/system/text_codec.h"

#include <cstddef>
#include <cstdint>

using namespace quorrel;

namespace {

void ReadNumbers(const QString& text) {
    (void)ReadLeadingNumber(text);
    try {
        (void)ReadSettingInt16(text);
    } catch (const Error&) {
    }
    try {
        (void)ReadSettingInt32(text);
    } catch (const Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile file("Quorrel.ini");
    file.write(data, size);
    for (const char* key : {"Left", "Top", "Width", "Center", "PluginPlace", "PluginPath",
                            "NotDupRun", "PrinterName"})
        ReadNumbers(ReadSetting(file.path(), QStringLiteral("Option"), QString::fromLatin1(key)));
    // Short buffers cut values inside multi-byte characters.
    for (int bufferSize : {0, 1, 2, 3, 255})
        (void)GetPrivateProfileString(QStringLiteral("Option"), QStringLiteral("PluginPath"),
                                      QStringLiteral("default"), bufferSize, file.path());
    // The whole input as one value.
    ReadNumbers(FromSystemText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    return 0;
}

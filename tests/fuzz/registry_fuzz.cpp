// The registry stand-in: any file gives a value or the default, never a crash.
#include "app/registry_reader.h"
#include "fuzz_input_file.h"
#include "platform/system/registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quorrel;

// Puts the input in the file QUORREL_REGISTRY names, then asks for one value, Path, through the
// raw query and the string and number readers; the results are dropped, so only a crash or an
// escaping exception fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs on the first input only, so the variable is set before any lookup below.
    static const fuzz::InputFile file = [] {
        fuzz::InputFile f("registry.ini");
        setenv("QUORREL_REGISTRY", f.path().toLocal8Bit().constData(), 1);
        return f;
    }();
    // An empty input is not skipped: it leaves an empty file to read.
    file.write(data, size);
    const QString key = QString::fromLatin1(SusiePluginKey);
    (void)QueryRegistryValue(HKEY_CURRENT_USER, key, QStringLiteral("Path"));
    (void)ReadRegistryString(HKEY_CURRENT_USER, key, QStringLiteral("Path"), REG_SZ,
                             QStringLiteral("default"));
    (void)ReadRegistryString(HKEY_CURRENT_USER, key, QStringLiteral("Path"), REG_DWORD, QString());
    (void)ReadRegistryNumber(HKEY_CURRENT_USER, key, QStringLiteral("Path"), -1);
    return 0;
}

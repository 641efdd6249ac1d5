// The plug-in catalogue's handling of plug-in answers: a plug-in whose items come from the
// fuzzer is scanned as the program scans one; every answer gives rows or one of the
// catalogue's errors, never a crash.
#include "picture/plugin_calls.h"
#include "picture/plugin_catalogue.h"
#include "picture/rendlet_binding.h"
#include "platform/system/error.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

using namespace quorrel;

namespace {

using SetAnswers = void (*)(const char*, std::size_t);

// The plug-in folder with the answering plug-in, loaded once so that the answers set here are
// the ones the scan's own load of the same file sees.
struct Folder {
    QTemporaryDir dir;
    SetAnswers setAnswers = nullptr;

    Folder() {
        const QString plugin = dir.filePath(QStringLiteral("a.spi"));
        if (!QFile::copy(QStringLiteral(FUZZ_ANSWERS_PLUGIN), plugin))
            std::abort();
        void* module = dlopen(plugin.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        void* address = module ? dlsym(module, "FuzzSetAnswers") : nullptr;
        if (!address)
            std::abort();
        setAnswers = reinterpret_cast<SetAnswers>(address);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    static InProcessPluginCalls calls(ProgramRendlet(QStringLiteral(QUORREL_BIN_DIR)));
    folder.setAnswers(reinterpret_cast<const char*>(data), size);
    PluginCatalogue catalogue;
    try {
        catalogue.BuildPluginTable(folder.dir.path(), calls);
    } catch (const Error&) {
    }
    if (catalogue.PluginTable.empty())
        __builtin_trap(); // the table always keeps at least its first row
    return 0;
}

#include "platform/system/dynamic_library.h"

#include "common/elf_check.h"
#include "platform/system/text_codec.h"

#include <dlfcn.h>

namespace quorrel {
namespace {
QString& LastError() {
    static QString text;
    return text;
}
} // namespace

ModuleHandle LoadLibraryFile(const QString& path) {
    const QByteArray file = ToSystemText(path);
    // A file named by its path is checked first: the loader itself faults on a truncated one.
    // A bare name is looked up along the loader's search path, which holds installed
    // libraries only.
    if (path.contains(u'/')) {
        const ElfFileCheck check = CheckElfSharedObject(file.constData());
        if (check != ElfFileCheck::Loadable) {
            LastError() =
                path + QStringLiteral(": ") + QString::fromLatin1(ElfFileCheckText(check));
            return nullptr;
        }
    }
    // Local binding: each plug-in keeps its own symbols, so two plug-ins exporting the same
    // names never see each other's.
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        LastError() = text ? QString::fromLocal8Bit(text) : QString();
    }
    return handle;
}

QString LastLibraryError() {
    return LastError();
}

void* FindExport(ModuleHandle module, const char* name) {
    if (!module)
        return nullptr;
    return dlsym(module, name);
}

void FreeLibraryHandle(ModuleHandle module) {
    if (module)
        dlclose(module);
}

} // namespace quorrel

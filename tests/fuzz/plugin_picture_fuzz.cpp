// One bundled plug-in's GetPicture (FUZZ_PLUGIN, built once per plug-in) on any file: a
// failure result, or a bitmap whose two blocks hold what its header describes.
#include "bridge/plugin_api.h"
#include "fuzz_input_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <malloc.h>

namespace {

PluginGetPictureProc LoadPlugin() {
    void* module = dlopen(QUORREL_BIN_DIR "/plugins/" FUZZ_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    void* address = module ? dlsym(module, "GetPicture") : nullptr;
    if (!address)
        std::abort();
    return reinterpret_cast<PluginGetPictureProc>(address);
}

// The header is a 24-bit bottom-up bitmap within its block, and the pixel block is large
// enough for it.
bool Consistent(const void* info, const void* bits) {
    if (!info || !bits || malloc_usable_size(const_cast<void*>(info)) < sizeof(BitmapInfoHeader))
        return false;
    const auto* header = static_cast<const BitmapInfoHeader*>(info);
    // The 40-byte header, or the version 5 one that carries the picture's colour space.
    if ((header->biSize != sizeof(BitmapInfoHeader) && header->biSize != sizeof(BitmapV5Header)) ||
        malloc_usable_size(const_cast<void*>(info)) < header->biSize || header->biWidth <= 0 ||
        header->biHeight <= 0 || header->biBitCount != 24)
        return false;
    const std::uint64_t stride = (static_cast<std::uint64_t>(header->biWidth) * 3u + 3u) & ~3ull;
    return malloc_usable_size(const_cast<void*>(bits)) >=
           stride * static_cast<std::uint64_t>(header->biHeight);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const PluginGetPictureProc getPicture = LoadPlugin();
    static const quorrel::fuzz::InputFile file("picture");
    file.write(data, size);
    void* info = nullptr;
    void* bits = nullptr;
    const std::int32_t result = getPicture(file.path().toLocal8Bit().constData(), 0,
                                           QUORREL_PLUGIN_INPUT_FILE, &info, &bits, nullptr, 0);
    if (result == 0 && !Consistent(info, bits))
        __builtin_trap();
    if (result != 0 && (info || bits))
        __builtin_trap(); // a failure hands nothing back
    std::free(info);
    std::free(bits);
    return 0;
}

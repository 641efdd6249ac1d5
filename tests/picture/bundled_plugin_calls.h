// Calls of a bundled plug-in's GetPicture as the program makes them: through the bridge in
// this process, or through the plug-in host.
#pragma once

#include "picture/plugin_block.h"
#include "picture/rendlet_binding.h"
#include "platform/system/dynamic_library.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <string>

namespace quorrel::test {

// What GetPicture handed back; both blocks are freed with the result.
struct Decoded {
    std::int32_t result = -1;
    PluginBlock info;
    PluginBlock bits;
};

// The plug-in called in this process, or in the plug-in host as the program calls it.
enum class Calls { InProcess, Host };

std::string CallsName(Calls calls);

// The program's bridge, from its build folder.
RendletBinding& Rendlet();

// The path of a bundled plug-in in the program's plug-in folder.
QString BundledPlugin(const char* name);

// A bundled plug-in, loaded from the program's plug-in folder for one test.
class LoadedPlugin {
  public:
    explicit LoadedPlugin(const char* name) : m_module(LoadLibraryFile(BundledPlugin(name))) {}
    ~LoadedPlugin() { FreeLibraryHandle(m_module); }
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;
    ModuleHandle module() const { return m_module; }

  private:
    ModuleHandle m_module;
};

// Decodes the file at path with the bundled plug-in (a file name such as "iftiff.spi").
void Decode(const char* plugin, const QString& path, Decoded& out, Calls calls = Calls::InProcess);

// The 24-bit bottom-up bitmap a successful decode handed back, as an image; a null image when
// the blocks do not hold such a bitmap.
QImage PictureOf(const Decoded& decoded);

} // namespace quorrel::test

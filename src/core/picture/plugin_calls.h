#pragma once

#include "picture/plugin_block.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

namespace quorrel {

class DebugLog;
class RendletBinding;

// One plug-in file, loaded for the scan of its file or for the decoding of one picture, and
// unloaded when the session ends. Both calls go to the plug-in through the bridge Rendlet and
// keep its semantics: the plug-in's result unchanged, 9 for a plug-in that could not be loaded
// or lacks the export, and the bridge's own binding errors (53, 48, 453) thrown as Error.
class PluginSession {
  public:
    virtual ~PluginSession() = default;

    // As RendletBinding::GetPluginInfo: buf goes to the plug-in in the system code set and
    // comes back as long as it went.
    virtual std::int32_t GetPluginInfo(std::int32_t infono, QString& buf, std::int32_t buflen) = 0;

    // As RendletBinding::GetPicture: info and bits receive the blocks the plug-in handed back,
    // whatever the result (they stay as they are when it handed back none), and free them
    // when they go.
    virtual std::int32_t GetPicture(const QString& path, std::int32_t len, PluginBlock& info,
                                    PluginBlock& bits) = 0;
};

// What a session is for; it decides how long the plug-in may take.
enum class PluginUse { Catalogue, Picture };

// Loads plug-in files for the catalogue scan and for picture loading.
class PluginCalls {
  public:
    virtual ~PluginCalls() = default;
    // pluginFile: the plug-in's full path. A file that cannot be loaded still gives a session,
    // whose calls answer 9.
    virtual std::unique_ptr<PluginSession> Load(const QString& pluginFile, PluginUse use) = 0;
};

// Plug-ins loaded into this process and called through the given binding.
class InProcessPluginCalls : public PluginCalls {
  public:
    explicit InProcessPluginCalls(RendletBinding& rendlet) : m_rendlet(rendlet) {}
    std::unique_ptr<PluginSession> Load(const QString& pluginFile, PluginUse use) override;

  private:
    RendletBinding& m_rendlet;
};

// How much a plug-in host may take before it counts as a failing plug-in.
struct PluginHostLimits {
    // The scan of one plug-in file, all its calls together.
    std::chrono::milliseconds catalogue{5000};
    // The decoding of one picture: ample for 100 megapixels.
    std::chrono::milliseconds picture{120000};
    // The host's address space, in bytes; 0 for none.
    std::uint64_t addressSpace = std::uint64_t{8} << 30;
};

// Plug-ins loaded each into a process of its own, quorrel-plugin-host in the program's
// folder, which binds the program's Rendlet.so. A host that dies, exits or does not answer in
// time is a plug-in that fails: the call answers 9 (and writes nothing), every later call of
// the session too, and the debug log gets an entry naming the plug-in and what happened.
class HostPluginCalls : public PluginCalls {
  public:
    // programFolder: the folder of the executable, with or without a trailing "/". log: the
    // program's debug log, or null.
    HostPluginCalls(QString programFolder, const DebugLog* log, PluginHostLimits limits = {});
    std::unique_ptr<PluginSession> Load(const QString& pluginFile, PluginUse use) override;

  private:
    QString m_programFolder;
    const DebugLog* m_log;
    PluginHostLimits m_limits;
};

} // namespace quorrel

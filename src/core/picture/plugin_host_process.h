#pragma once

#include "picture/plugin_calls.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

namespace quorrel {

class DebugLog;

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

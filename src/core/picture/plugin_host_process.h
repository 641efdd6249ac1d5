#pragma once

#include "picture/plugin_calls.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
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
    // How long the window waits on a picture's plug-in before it offers to stop the load.
    std::chrono::milliseconds stopOffer{3000};
    // Whether a picture's rows are read straight out of the host's memory where the system
    // lets this process read it; false: always through the shared memory file, as where the
    // system does not.
    bool readHostMemory = true;
};

// Plug-ins loaded each into a process of its own, quorrel-plugin-host in the program's
// folder, which binds the program's Rendlet.so. A host that dies, exits or does not answer in
// time is a plug-in that fails: the call answers 9 (and writes nothing), every later call of
// the session too, and the debug log gets an entry naming the plug-in and what happened.
// Each host leads a process group of its own, where whatever the plug-in starts lives; the
// group is ended with the session, with a call that fails, when the host dies (even while a
// process it started holds its pipe open) and when this program ends, however it ends: the
// kernel ends a host whose parent has gone (the thread that started it, so a session must not
// outlive the thread that made it), and a guard process ends the host's group after it.
class HostPluginCalls : public PluginCalls {
  public:
    // programFolder: the folder of the executable, with or without a trailing "/". log: the
    // program's debug log, or null.
    // keepWaiting (when set) is asked about every tenth of a second while a picture's host
    // works on a call; false stops the call at once, as a failure of the plug-in.
    HostPluginCalls(QString programFolder, const DebugLog* log, PluginHostLimits limits = {},
                    std::function<bool()> keepWaiting = {});
    std::unique_ptr<PluginSession> Load(const QString& pluginFile, PluginUse use) override;
    // Hosts are processes of their own: any number may run at once.
    std::unique_ptr<PluginCalls> SideBySide(const DebugLog* log) const override;
    const DebugLog* debugLog() const override { return m_log; }

  private:
    QString m_programFolder;
    const DebugLog* m_log;
    PluginHostLimits m_limits;
    std::function<bool()> m_keepWaiting;
};

} // namespace quorrel

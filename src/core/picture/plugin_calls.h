#pragma once

#include "picture/plugin_block.h"
#include "platform/pictures/dib.h"

#include <QString>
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

    // GetPicture for a picture that is to be made of the bitmap: the pixel block comes as
    // rows, to be read a band at a time and given back behind the reading (rows stays empty
    // when there is no pixel block). The rows must not outlast the session. By default the
    // pixel block as GetPicture hands it back, its pages given back as they are read.
    virtual std::int32_t GetPictureRows(const QString& path, std::int32_t len, PluginBlock& info,
                                        std::unique_ptr<DibRows>& rows);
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

    // Calls of the same kind whose sessions may run side by side with others, each loaded,
    // used and ended on a thread of its own, writing their debug log entries to log; null when
    // sessions must come one after another (plug-ins in this process).
    virtual std::unique_ptr<PluginCalls> SideBySide(const DebugLog* log) const;
    // The debug log these calls write to; null: none.
    virtual const DebugLog* debugLog() const { return nullptr; }
};

// Plug-ins loaded into this process and called through the given binding.
class InProcessPluginCalls : public PluginCalls {
  public:
    explicit InProcessPluginCalls(RendletBinding& rendlet) : m_rendlet(rendlet) {}
    std::unique_ptr<PluginSession> Load(const QString& pluginFile, PluginUse use) override;

  private:
    RendletBinding& m_rendlet;
};

} // namespace quorrel

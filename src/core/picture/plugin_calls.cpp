#include "picture/plugin_calls.h"

#include "picture/rendlet_binding.h"
#include "platform/system/dynamic_library.h"

#include "common/whole_pages.h"

#include <utility>

namespace quorrel {
namespace {

// The rows of a pixel block handed back whole; a block of the C library's gives the pages that
// have been read back to the system (it is freed unread afterwards).
class BlockRows final : public DibRows {
  public:
    explicit BlockRows(PluginBlock block) : m_block(std::move(block)) {}
    std::size_t size() const override { return m_block.size(); }
    const std::uint8_t* Read(std::size_t offset, std::size_t, RowRoom&) override {
        return static_cast<const std::uint8_t*>(m_block.data()) + offset;
    }
    void Release(std::size_t offset, std::size_t length) override {
        if (!m_block.mapped())
            DiscardWholePages(static_cast<std::uint8_t*>(m_block.data()) + offset, length);
    }

  private:
    PluginBlock m_block;
};

// A plug-in library in this process, unloaded when the session ends.
class InProcessSession : public PluginSession {
  public:
    InProcessSession(RendletBinding& rendlet, const QString& pluginFile)
        : m_rendlet(rendlet), m_module(LoadLibraryFile(pluginFile)) {}
    ~InProcessSession() override { FreeLibraryHandle(m_module); }
    InProcessSession(const InProcessSession&) = delete;
    InProcessSession& operator=(const InProcessSession&) = delete;

    std::int32_t GetPluginInfo(std::int32_t infono, QString& buf, std::int32_t buflen) override {
        // Used without a test: the null handle of a file that is no library is answered by
        // the bridge with 9.
        return m_rendlet.GetPluginInfo(m_module, infono, buf, buflen);
    }
    std::int32_t GetPicture(const QString& path, std::int32_t len, PluginBlock& info,
                            PluginBlock& bits) override {
        void* infoBlock = nullptr;
        void* bitsBlock = nullptr;
        const std::int32_t result =
            m_rendlet.GetPicture(m_module, path, len, &infoBlock, &bitsBlock);
        // The plug-in's blocks are the C library's, whatever the result.
        if (infoBlock)
            info = PluginBlock::Allocated(infoBlock);
        if (bitsBlock)
            bits = PluginBlock::Allocated(bitsBlock);
        return result;
    }

  private:
    RendletBinding& m_rendlet;
    ModuleHandle m_module;
};

} // namespace

std::int32_t PluginSession::GetPictureRows(const QString& path, std::int32_t len, PluginBlock& info,
                                           std::unique_ptr<DibRows>& rows) {
    PluginBlock bits;
    const std::int32_t result = GetPicture(path, len, info, bits);
    if (bits)
        rows = std::make_unique<BlockRows>(std::move(bits));
    return result;
}

std::unique_ptr<PluginCalls> PluginCalls::SideBySide(const DebugLog*) const {
    return nullptr;
}

std::unique_ptr<PluginSession> InProcessPluginCalls::Load(const QString& pluginFile, PluginUse) {
    return std::make_unique<InProcessSession>(m_rendlet, pluginFile);
}

} // namespace quorrel

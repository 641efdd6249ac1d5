#include "picture/plugin_catalogue.h"

#include "picture/rendlet_binding.h"
#include "platform/error.h"
#include "platform/error_numbers.h"
#include "platform/file_system.h"
#include "platform/numbers.h"

#include <cstdint>

namespace quorrel {
namespace {

// The buffer that every information request starts from: 255 spaces, offered as 255 bytes.
constexpr std::int32_t InfoBufferLength = 255;
QString FreshInfoBuffer() {
    return QString(InfoBufferLength, u' ');
}

// A loaded plug-in library, unloaded when the scan of its file ends, failed or not.
class LoadedPlugin {
  public:
    explicit LoadedPlugin(const QString& path) : m_module(LoadLibraryFile(path)) {}
    ~LoadedPlugin() { FreeLibraryHandle(m_module); }
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;
    ModuleHandle module() const { return m_module; }

  private:
    ModuleHandle m_module;
};

// The position (from 1) of the first ";" in list, 0 when there is none; 8 bits wide.
std::uint8_t SeparatorPosition(const QString& list) {
    return ToUInt8(static_cast<double>(list.indexOf(u';') + 1));
}

} // namespace

QString GetPluginExtensions(RendletBinding& rendlet, ModuleHandle module) {
    QString list;
    QString buffer = FreshInfoBuffer();
    // The buffer is not refilled between items: each request sees what the last one left.
    for (std::int16_t n = 1;; n = ToInt16(n + 1.0)) {
        const std::int16_t infono = ToInt16(2.0 * n);
        if (rendlet.GetPluginInfo(module, infono, buffer, InfoBufferLength) == 0)
            break;
        const qsizetype end = buffer.indexOf(QChar(u'\0'));
        if (end < 0)
            throw Error(ErrorNumber::InvalidArgument);
        list += buffer.left(end) + u';';
    }
    return list.toLower();
}

QString GetPluginApiVersion(RendletBinding& rendlet, ModuleHandle module) {
    QString buffer = FreshInfoBuffer();
    rendlet.GetPluginInfo(module, 0, buffer, InfoBufferLength);
    return buffer.left(4).toUpper();
}

void PluginCatalogue::BuildPluginTable(const QString& pluginPath, RendletBinding& rendlet) {
    PluginTable.assign(1, PluginRow{});
    m_built = true;
    std::int16_t i = 0;

    for (const QString& f : FindNormalFiles(pluginPath + QStringLiteral("/*.spi"))) {
        QString list, version;
        {
            // Used without a test: a file that is no library gives the null handle, which the
            // bridge answers with 9 and an untouched buffer.
            const LoadedPlugin plugin(pluginPath + u'/' + f);
            list = GetPluginExtensions(rendlet, plugin.module());
            version = GetPluginApiVersion(rendlet, plugin.module());
        }
        if (version.size() < 3 || version[2] != u'I')
            continue;

        // One row per pattern; the first two characters of each (normally "*.") are dropped.
        std::uint8_t pos = SeparatorPosition(list);
        do {
            // A pattern of fewer than two characters, or no pattern at all, leaves a negative
            // length.
            const int length = pos - 3;
            if (length < 0)
                throw Error(ErrorNumber::InvalidArgument);
            const QString extension = list.mid(2, length);
            PluginTable.resize(static_cast<std::size_t>(i) + 1);
            PluginTable[static_cast<std::size_t>(i)] = PluginRow{f, extension};
            list = list.mid(pos);
            pos = SeparatorPosition(list);
            i = ToInt16(i + 1.0);
        } while (pos != 0);
    }
}

} // namespace quorrel

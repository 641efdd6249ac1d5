#include "picture/plugin_catalogue.h"

#include "common/error_numbers.h"
#include "picture/plugin_calls.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/system/numbers.h"

#include <cstdint>

namespace quorrel {
namespace {

// The buffer that every information request starts from: 255 spaces, offered as 255 bytes.
constexpr std::int32_t InfoBufferLength = 255;
QString FreshInfoBuffer() {
    return QString(InfoBufferLength, u' ');
}

// The position (from 1) of the first ";" in list, 0 when there is none; 8 bits wide.
std::uint8_t SeparatorPosition(const QString& list) {
    return ToUInt8(static_cast<double>(list.indexOf(u';') + 1));
}

} // namespace

QString GetPluginExtensions(PluginSession& plugin) {
    QString list;
    QString buffer = FreshInfoBuffer();
    // The buffer is not refilled between items: each request sees what the last one left.
    for (std::int16_t n = 1;; n = ToInt16(n + 1.0)) {
        const std::int16_t infono = ToInt16(2.0 * n);
        if (plugin.GetPluginInfo(infono, buffer, InfoBufferLength) == 0)
            break;
        const qsizetype end = buffer.indexOf(QChar(u'\0'));
        if (end < 0)
            throw Error(ErrorNumber::InvalidArgument);
        list += buffer.left(end) + u';';
    }
    return list.toLower();
}

QString GetPluginApiVersion(PluginSession& plugin) {
    QString buffer = FreshInfoBuffer();
    plugin.GetPluginInfo(0, buffer, InfoBufferLength);
    return buffer.left(4).toUpper();
}

void PluginCatalogue::BuildPluginTable(const QString& pluginPath, PluginCalls& plugins) {
    PluginTable.assign(1, PluginRow{});
    m_built = true;
    std::int16_t i = 0;

    for (const QString& f : FindNormalFiles(pluginPath + QStringLiteral("/*.spi"))) {
        QString list, version;
        {
            // A file that is no library still gives a session, which the bridge answers with 9
            // and an untouched buffer. The plug-in is unloaded when its scan ends, failed or
            // not.
            const auto plugin = plugins.Load(pluginPath + u'/' + f, PluginUse::Catalogue);
            list = GetPluginExtensions(*plugin);
            version = GetPluginApiVersion(*plugin);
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

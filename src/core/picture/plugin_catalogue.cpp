#include "picture/plugin_catalogue.h"

#include "common/error_numbers.h"
#include "picture/plugin_calls.h"
#include "platform/system/debug_log.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/system/numbers.h"
#include "platform/system/parallel.h"

#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorrel {
namespace {

// The buffer that every information request starts from: 255 spaces, offered as 255 bytes.
constexpr std::int32_t InfoBufferLength = 255;
QString FreshInfoBuffer() {
    return QString(InfoBufferLength, u' ');
}

// The most plug-in hosts asked at the same time while the catalogue is built: each is a
// process that mostly waits for its start and its plug-in's answers, so more than the cores.
constexpr unsigned HostsAtOnce = 8;

// What one plug-in answered in the scan: its patterns and its version, or the failure that
// ended its scan; and, for a scan run beside others, the debug log entries it wrote.
struct PluginAnswer {
    QString list, version;
    std::exception_ptr failure;
    std::optional<DebugLog> log;
};

// Loads one plug-in through plugins and asks it for its patterns and version. A file that is
// no library still gives a session, which the bridge answers with 9 and an untouched buffer.
// The plug-in is unloaded when its scan ends, failed or not.
PluginAnswer AskPlugin(PluginCalls& plugins, const QString& pluginFile) {
    PluginAnswer answer;
    try {
        const auto plugin = plugins.Load(pluginFile, PluginUse::Catalogue);
        answer.list = GetPluginExtensions(*plugin);
        answer.version = GetPluginApiVersion(*plugin);
    } catch (...) {
        answer.failure = std::current_exception();
    }
    return answer;
}

// The answers of the plug-ins, index by index: asked side by side at once, each host on a
// thread of its own, when the calls allow it; otherwise each asked when its answer is wanted,
// so that none after a failure is asked.
std::function<PluginAnswer(int)> AskPlugins(const QString& pluginPath, const QStringList& files,
                                            PluginCalls& plugins) {
    auto file = [pluginPath](const QString& name) { return pluginPath + u'/' + name; };
    auto oneByOne = [&plugins, file](const QStringList& names) {
        return [&plugins, file, names](int i) { return AskPlugin(plugins, file(names[i])); };
    };
    if (files.size() < 2)
        return oneByOne(files);
    // Each scan writes its entries to a holding copy of the log of its own.
    const DebugLog* log = plugins.debugLog();
    const auto count = static_cast<std::size_t>(files.size());
    std::vector<std::optional<DebugLog>> logs(count);
    std::vector<std::unique_ptr<PluginCalls>> calls;
    for (std::optional<DebugLog>& held : logs) {
        if (log)
            held = log->Holding();
        calls.push_back(plugins.SideBySide(held ? &*held : nullptr));
        if (!calls.back())
            return oneByOne(files);
    }
    std::vector<PluginAnswer> answers(count);
    RunParallel(
        static_cast<int>(count),
        [&](int i) {
            answers[static_cast<std::size_t>(i)] =
                AskPlugin(*calls[static_cast<std::size_t>(i)], file(files[i]));
        },
        HostsAtOnce);
    for (std::size_t i = 0; i < count; ++i)
        answers[i].log = std::move(logs[i]);
    return [answers = std::move(answers)](int i) { return answers[static_cast<std::size_t>(i)]; };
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

    const QStringList files = FindNormalFiles(pluginPath + QStringLiteral("/*.spi"));
    const auto answerOf = AskPlugins(pluginPath, files, plugins);
    const DebugLog* log = plugins.debugLog();
    for (int n = 0; n < files.size(); ++n) {
        const QString& f = files[n];
        PluginAnswer answer = answerOf(n);
        // Taken in the folder's order, as if asked one after another: the entries of a scan run
        // beside others, then its failure, which ends the build before any later plug-in's.
        if (log && answer.log)
            log->WriteHeld(*answer.log);
        if (answer.failure)
            std::rethrow_exception(answer.failure);
        QString list = std::move(answer.list);
        const QString version = std::move(answer.version);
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

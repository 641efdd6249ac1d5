/*
 * Writes entries to the log file or, in a holding copy, collects them in a list until WriteHeld
 * replays them.
 */
#include "platform/system/debug_log.h"

#include "platform/system/file_system.h"
#include "platform/system/text_codec.h"

#include <utility>

namespace quorrel {

QString DebugLog::path() const {
    return m_folder + QStringLiteral("debug.log");
}

void DebugLog::WriteDebugLog(const QString& text) const {
    if (DebugMode == 0)
        return;
    if (m_held) {
        m_held->append(text);
        return;
    }
    CreateFolderPath(m_folder);
    AppendToFile(path(), ToSystemText(text) + "\r\n\r\n");
}

DebugLog DebugLog::Holding() const {
    // Copies folder and DebugMode as they are now; only the copy gets a list.
    DebugLog holding = *this;
    holding.m_held = std::make_shared<QStringList>();
    return holding;
}

void DebugLog::WriteHeld(const DebugLog& holding) const {
    if (holding.m_held)
        for (const QString& text : std::as_const(*holding.m_held))
            WriteDebugLog(text);
}

} // namespace quorrel

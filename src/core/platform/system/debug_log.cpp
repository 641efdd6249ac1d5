#include "platform/system/debug_log.h"

#include "platform/system/file_system.h"
#include "platform/system/text_codec.h"

namespace quorrel {

QString DebugLog::path() const {
    return m_folder + QStringLiteral("debug.log");
}

void DebugLog::WriteDebugLog(const QString& text) const {
    if (DebugMode == 0)
        return;
    CreateFolderPath(m_folder);
    AppendToFile(path(), ToSystemText(text) + "\r\n\r\n");
}

} // namespace quorrel

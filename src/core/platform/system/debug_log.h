#pragma once

#include <QString>
#include <cstdint>

namespace quorrel {

// The debug log "debug.log" in the folder it is given (created on the first entry). Entries are
// appended only while DebugMode is non-zero; each entry is the text, CR LF, CR LF, in the system
// code set, and is on disk when WriteDebugLog returns. A failure to write throws quorrel::Error for
// the calling operation's handler.
class DebugLog {
  public:
    explicit DebugLog(QString folder) : m_folder(std::move(folder)) {}

    std::int16_t DebugMode = 0;

    QString path() const;
    void WriteDebugLog(const QString& text) const;

  private:
    QString m_folder; // ends with "/"
};

} // namespace quorrel

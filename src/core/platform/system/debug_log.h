#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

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

    // A copy that holds the entries written to it instead of writing them (for work on another
    // thread, whose entries must come in an order of the caller's choosing); WriteHeld writes
    // them to this log afterwards, in the order they came.
    DebugLog Holding() const;
    void WriteHeld(const DebugLog& holding) const;

  private:
    QString m_folder;                    // ends with "/"
    std::shared_ptr<QStringList> m_held; // a holding copy's entries
};

} // namespace quorrel

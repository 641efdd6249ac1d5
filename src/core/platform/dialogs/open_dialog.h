#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

// The file-open dialog as the program uses it: a title, flags, a filter of the form
// "description|patterns|description|patterns" (patterns joined by "; ") and the file chosen
// last. The Qt implementation shows Qt's own dialog; tests use a scripted one.
namespace quorrel {

inline constexpr std::int32_t OFN_EXPLORER = 0x80000;
inline constexpr std::int32_t OFN_LONGNAMES = 0x200000;

struct OpenFileRequest {
    QWidget* owner = nullptr;
    QString title;
    std::int32_t flags = 0;
    QString filter;
    // The file chosen last time: the dialog starts in its folder with it selected. Empty the
    // first time.
    QString fileName;
};

class OpenDialogs {
  public:
    virtual ~OpenDialogs() = default;
    // Shows the dialog modally; the chosen file's full path, or nothing when cancelled. The
    // name of a file that does not exist is accepted as typed.
    virtual std::optional<QString> GetOpenFileName(const OpenFileRequest& request) = 0;
};

// One entry of a filter: what the dialog shows and the patterns it matches.
struct FilterEntry {
    QString description;
    QStringList patterns;
};

// Splits "description|patterns|..." into its entries; a description without patterns after
// it gets none. Patterns are split at ";" and trimmed.
std::vector<FilterEntry> ParseFilter(const QString& filter);

// The same entries as Qt's name filters, "description (pattern pattern ...)"; a description
// that already ends with its own patterns in parentheses is kept as it is.
QStringList QtNameFilters(const QString& filter);

// cmdDIALOG: the common-dialog control used as a file-open dialog. It keeps its file name
// between uses and reports cancelling as Error(Cancelled).
struct CommonDialog {
    QString DialogTitle;
    std::int32_t Flags = 0;
    QString Filter;
    QString FileName;

    // Shows the dialog through the given implementation; FileName then holds the chosen file.
    // Throws Error(Cancelled) when the user cancels.
    void ShowOpen(OpenDialogs& dialogs, QWidget* owner);
};

} // namespace quorrel

/*
 * Turns the program's filter text into entries and then into Qt's name filters, and runs the open
 * dialog through whichever OpenDialogs it is given.
 */
#include "platform/dialogs/open_dialog.h"

#include "common/error_numbers.h"
#include "platform/system/error.h"

namespace quorrel {

std::vector<FilterEntry> ParseFilter(const QString& filter) {
    std::vector<FilterEntry> entries;
    const QStringList parts = filter.split(u'|');
    // Steps over description and pattern pairs: "A|*.x; *.y|B" gives A with two patterns and B
    // with none. Splitting an empty text still yields one empty part, hence the test for an empty
    // filter.
    for (qsizetype i = 0; i + 1 <= parts.size() && !filter.isEmpty(); i += 2) {
        FilterEntry entry;
        entry.description = parts[i];
        if (i + 1 < parts.size())
            for (const QString& pattern : parts[i + 1].split(u';'))
                if (!pattern.trimmed().isEmpty())
                    entry.patterns << pattern.trimmed();
        entries.push_back(entry);
    }
    return entries;
}

QStringList QtNameFilters(const QString& filter) {
    QStringList filters;
    for (const FilterEntry& entry : ParseFilter(filter)) {
        const QString patterns = entry.patterns.join(u' ');
        // The patterns are compared joined by spaces, so "Pictures (*.png *.jpg)" is kept, while
        // "Pictures (*.png;*.jpg)" gets a second list appended.
        if (entry.description.endsWith(u'(' + patterns + u')'))
            filters << entry.description;
        else
            filters << entry.description + QStringLiteral(" (") + patterns + u')';
    }
    return filters;
}

void CommonDialog::ShowOpen(OpenDialogs& dialogs, QWidget* owner) {
    OpenFileRequest request;
    request.owner = owner;
    request.title = DialogTitle;
    request.flags = Flags;
    request.filter = Filter;
    request.fileName = FileName;
    const std::optional<QString> chosen = dialogs.GetOpenFileName(request);
    // Cancelling throws before FileName is assigned, so the earlier choice survives.
    if (!chosen)
        throw Error(ErrorNumber::Cancelled);
    FileName = *chosen;
}

} // namespace quorrel

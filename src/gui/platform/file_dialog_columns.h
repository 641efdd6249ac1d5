#pragma once

class QFileDialog;

namespace quorrel {

// Gives Qt's own file dialog (open dialog, folder browser) Japanese columns whatever the
// system's locale: sizes and dates written the Japanese way, each file's type by its Japanese
// name in the system's MIME database; and keeps the detail view's size, type and date columns,
// and the list of places beside it, wide enough for what they show. Call before the dialog runs.
void UseJapaneseColumns(QFileDialog& dialog);

} // namespace quorrel

#pragma once

class QApplication;

namespace quorrel {

// Loads Qt's own Japanese translation and the program's catalogue of the texts Qt's leaves in
// English, so that the platform's buttons and dialogs speak Japanese like the rest of the
// program. Returns false when Qt's translation is not installed.
bool InstallJapaneseTranslation(QApplication& app);

} // namespace quorrel

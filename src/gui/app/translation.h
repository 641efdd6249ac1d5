#pragma once

class QApplication;

namespace quorrel {

// Loads Qt's own Japanese translation so that the platform's buttons and dialogs speak
// Japanese like the rest of the program. Returns false when the translation is not installed.
bool InstallJapaneseTranslation(QApplication& app);

} // namespace quorrel

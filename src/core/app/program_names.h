#pragma once

#include "platform/system/text_codec.h"

#include <QString>

// The program's names as its windows, messages and files show them, each written once.
namespace quorrel {

// The caption of the main window and of every message box of the program.
inline QString ProgramCaption() {
    return QStringLiteral("Lunavell");
}

// The main window's caption with a picture opened: the program's caption, " - ", the picture's
// file name (a byte of it that the code set cannot decode shown as the replacement character).
inline QString PictureCaption(const QString& fileName) {
    return ProgramCaption() + QStringLiteral(" - ") + DisplayText(fileName);
}

// The window's program, by the name of its executable (its settings file is named after it).
inline QString WindowProgramName() {
    return QStringLiteral("Quorrel");
}

// The built-in printer that writes PDF files, in every printer list and message of the program
// and of quorrel-print. It is the name Qt's print dialog gives its print-to-file entry in
// Japanese, which stands for this printer there, so that every dialog shows the same name.
inline QString BuiltInPrinterName() {
    return QStringLiteral("PDF ファイルに出力");
}

// The built-in printer's name in earlier versions, still found in settings files, state files
// and scripts' command lines, where it names the same printer.
inline QString FormerBuiltInPrinterName() {
    return QStringLiteral("Quorrel PDF");
}

} // namespace quorrel

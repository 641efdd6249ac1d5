#pragma once

#include "platform/printing/dev_mode.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <cstdint>

// The print and print-setup dialogs. Both take the current settings record and printer-names
// block and, when confirmed, hand back the blocks of the chosen printer and settings.
namespace quorrel {

class Spooler;

inline constexpr std::int32_t PD_NOSELECTION = 0x4;
inline constexpr std::int32_t PD_PRINTSETUP = 0x40;
inline constexpr std::int32_t PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
inline constexpr std::int32_t PD_DISABLEPRINTTOFILE = 0x80000;

// The flags of the program's two printer dialogs: the printer-settings command's print-setup
// dialog and the print command's print dialog. Copies and collation stay in the settings
// record; the PDF printer stands in for printing to a file.
inline constexpr std::int32_t PrinterSetupDialogFlags =
    PD_PRINTSETUP | PD_USEDEVMODECOPIESANDCOLLATE | PD_DISABLEPRINTTOFILE;
inline constexpr std::int32_t PrintDialogFlags =
    PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_DISABLEPRINTTOFILE;

struct PrintDialogRecord {
    std::int32_t flags = 0;
    QByteArray devMode;  // settings block; empty = none
    QByteArray devNames; // names block; empty = none
    // The PDF printer's output file to propose.
    QString defaultOutputFile;
};

class PrinterDialogs {
  public:
    virtual ~PrinterDialogs() = default;
    // Shows the print dialog, or the print-setup dialog when flags has PD_PRINTSETUP. True
    // when confirmed; record.devMode and record.devNames then hold the new blocks.
    virtual bool PrintDlg(PrintDialogRecord& record) = 0;
};

// What the user chose in a printer dialog.
struct DialogChoice {
    QString device;
    QPageSize pageSize;
    std::int16_t orientation = DMORIENT_PORTRAIT;
    std::int16_t copies = 1;
    bool collate = false;
    QString outputFile; // PDF printer
};

// Hands a choice back in the record: the chosen printer's names block and its settings (the
// record's own settings when the printer stays, else the new printer's defaults) with the
// choice written in. False when the chosen printer is no longer there.
bool CompleteDialogRecord(Spooler& spooler, const DialogChoice& choice, PrintDialogRecord& record);

} // namespace quorrel

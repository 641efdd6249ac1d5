#pragma once

#include "platform/dialogs/printer_dialogs.h"

namespace quorrel::cli {

// The printer dialog of a program without a window: it is confirmed at once with the
// printer, paper, orientation, copies and output file that the command line chose.
class CommandLineDialogs : public PrinterDialogs {
  public:
    explicit CommandLineDialogs(Spooler& spooler) : m_spooler(spooler) {}

    DialogChoice choice;
    bool PrintDlg(PrintDialogRecord& record) override;

  private:
    Spooler& m_spooler;
};

} // namespace quorrel::cli

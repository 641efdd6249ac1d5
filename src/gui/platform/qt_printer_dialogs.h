#pragma once

#include "platform/printer_dialogs.h"

namespace quorrel {

// The printer dialogs on Qt: the print dialog is QPrintDialog (the PDF printer is its
// print-to-file entry with the output-file field), the print-setup dialog is our own.
class QtPrinterDialogs : public PrinterDialogs {
  public:
    explicit QtPrinterDialogs(Spooler& spooler) : m_spooler(spooler) {}
    bool PrintDlg(PrintDialogRecord& record) override;

  private:
    Spooler& m_spooler;
};

} // namespace quorrel

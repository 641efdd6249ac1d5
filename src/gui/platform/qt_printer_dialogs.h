#pragma once

#include "platform/dialogs/printer_dialogs.h"

class QWidget;

namespace quorrel {

// The printer dialogs on Qt: the print dialog is QPrintDialog (the PDF printer is its
// print-to-file entry with the output-file field), the print-setup dialog is our own. Both
// open over the owner window, once it is known.
class QtPrinterDialogs : public PrinterDialogs {
  public:
    explicit QtPrinterDialogs(Spooler& spooler) : m_spooler(spooler) {}
    bool PrintDlg(PrintDialogRecord& record) override;

    void setOwner(QWidget* owner) { m_owner = owner; }

  private:
    Spooler& m_spooler;
    QWidget* m_owner = nullptr;
};

} // namespace quorrel

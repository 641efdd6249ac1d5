#pragma once

#include "platform/dialogs/printer_dialogs.h"
#include "platform/printing/printer_settings.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QRadioButton;

namespace quorrel {

// The print-setup dialog: printer, paper size (the sizes of the chosen printer) and
// orientation, with OK and Cancel.
class PrintSetupDialog : public QDialog {
    Q_OBJECT
  public:
    PrintSetupDialog(Spooler& spooler, const QueueDescription& queue, const PageSettings& settings,
                     QWidget* parent = nullptr);

    DialogChoice choice() const;

    QComboBox* printerName = nullptr;
    QComboBox* paperSize = nullptr;
    QRadioButton* portrait = nullptr;
    QRadioButton* landscape = nullptr;
    QDialogButtonBox* buttons = nullptr;

  private:
    // Lists the sizes of the printer in m_queue, choosing preferred where it is offered.
    void LoadPaperSizes(const QPageSize& preferred);

    Spooler& m_spooler;
    std::optional<QueueDescription> m_queue;
    PageSettings m_settings;
};

} // namespace quorrel

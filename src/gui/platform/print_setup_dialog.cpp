/*
 * Lets the user pick a printer, a paper and an orientation, and hands the picks back as a
 * DialogChoice. The constructor fills the widgets from the given queue and settings; after that, a
 * change of printer asks the spooler for a new description and relists the papers through
 * LoadPaperSizes. The rows of paperSize and the entries of m_queue->pageSizes must stay in step,
 * because the change handler and choice() both use the combo box's index to look up the size.
 */
#include "platform/print_setup_dialog.h"
#include "platform/printing/dev_mode.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorrel {

PrintSetupDialog::PrintSetupDialog(Spooler& spooler, const QueueDescription& queue,
                                   const PageSettings& settings, QWidget* parent)
    : QDialog(parent), m_spooler(spooler), m_settings(settings) {
    setWindowTitle(QStringLiteral("プリンタの設定"));

    printerName = new QComboBox(this);
    printerName->setObjectName(QStringLiteral("printerName"));
    printerName->addItems(spooler.PrinterNames());
    // setCurrentText on a list that cannot be edited selects only an existing entry, so a queue
    // that the spooler does not list is added first.
    if (printerName->findText(queue.name) < 0)
        printerName->addItem(queue.name);
    printerName->setCurrentText(queue.name);

    paperSize = new QComboBox(this);
    paperSize->setObjectName(QStringLiteral("paperSize"));
    portrait = new QRadioButton(QStringLiteral("縦(&O)"), this);
    landscape = new QRadioButton(QStringLiteral("横(&A)"), this);
    (settings.orientation == DMORIENT_LANDSCAPE ? landscape : portrait)->setChecked(true);

    auto* printerBox = new QGroupBox(QStringLiteral("プリンタ"), this);
    auto* printerForm = new QFormLayout(printerBox);
    printerForm->addRow(QStringLiteral("プリンタ名(&N):"), printerName);

    auto* paperBox = new QGroupBox(QStringLiteral("用紙"), this);
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow(QStringLiteral("サイズ(&Z):"), paperSize);

    auto* orientationBox = new QGroupBox(QStringLiteral("印刷の向き"), this);
    auto* orientationLayout = new QVBoxLayout(orientationBox);
    orientationLayout->addWidget(portrait);
    orientationLayout->addWidget(landscape);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lower = new QHBoxLayout;
    lower->addWidget(paperBox, 1);
    lower->addWidget(orientationBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(lower);
    layout->addWidget(buttons);

    m_queue = queue;
    LoadPaperSizes(settings.pageSize);
    // Connected after the first fill, so that building the dialog does not ask the spooler again
    // for a queue the caller has already described.
    connect(printerName, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        const QPageSize current =
            paperSize->currentIndex() >= 0 && m_queue
                ? m_queue->pageSizes[static_cast<size_t>(paperSize->currentIndex())]
                : QPageSize();
        // The old paper had to be read first, while the index still belonged to the old queue. The
        // new description may be empty.
        m_queue = m_spooler.Describe(name);
        LoadPaperSizes(current);
    });
}

void PrintSetupDialog::LoadPaperSizes(const QPageSize& preferred) {
    paperSize->clear();
    // Without a description there are no sizes to list, so OK stays off until a printer that can
    // be described is chosen.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_queue.has_value());
    if (!m_queue)
        return;
    for (const QPageSize& size : m_queue->pageSizes)
        paperSize->addItem(size.name());
    // Keep the paper where the printer offers it, else the printer's default paper.
    const QPageSize match = QueuePageSize(*m_queue, preferred);
    // The default stands unless a listed size has the matched key; keys are compared, not names.
    int index = m_queue->defaultPageSize;
    for (size_t i = 0; i < m_queue->pageSizes.size(); ++i)
        if (m_queue->pageSizes[i].key() == match.key())
            index = static_cast<int>(i);
    // A size of the record that the printer does not list (a user-defined size) stays
    // choosable as it is.
    if (preferred.isValid() && match.key() == preferred.key() &&
        std::none_of(m_queue->pageSizes.begin(), m_queue->pageSizes.end(),
                     [&](const QPageSize& s) { return s.key() == preferred.key(); })) {
        // The size goes into both lists to keep their indexes equal: after five listed sizes (0 to
        // 4) it is number 5 in each, which is count() - 1.
        m_queue->pageSizes.push_back(preferred);
        paperSize->addItem(preferred.name());
        index = paperSize->count() - 1;
    }
    paperSize->setCurrentIndex(index);
}

DialogChoice PrintSetupDialog::choice() const {
    DialogChoice c;
    c.device = printerName->currentText();
    if (m_queue && paperSize->currentIndex() >= 0)
        c.pageSize = m_queue->pageSizes[static_cast<size_t>(paperSize->currentIndex())];
    c.orientation = landscape->isChecked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The dialog has no fields for copies, collation and output file, so they pass through
    // unchanged.
    c.copies = m_settings.copies;
    c.collate = m_settings.collate;
    c.outputFile = m_settings.outputFile;
    return c;
}

} // namespace quorrel

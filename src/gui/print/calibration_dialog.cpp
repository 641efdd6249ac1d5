/*
 * Shows four number fields for shift and scale, and gives their values back as a Calibration.
 * setCalibration and calibration() are the two ways between the fields and the struct: the
 * constructor and the reset button go through the first, the caller reads the second after OK.
 * Nothing is stored here, so cancelling drops whatever was entered or reset.
 */
#include "print/calibration_dialog.h"

#include "app/program_names.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorrel {
namespace {

// Makes a field that runs from -limit to limit. One arrow click changes the last decimal shown:
// 0.1 with one decimal, otherwise 0.01.
QDoubleSpinBox* Field(QWidget* parent, double limit, int decimals, const QString& unit) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(-limit, limit);
    box->setDecimals(decimals);
    box->setSingleStep(decimals == 1 ? 0.1 : 0.01);
    box->setSuffix(QStringLiteral(" ") + unit);
    return box;
}

} // namespace

CalibrationDialog::CalibrationDialog(QWidget* owner, const QString& printerAndPaper,
                                     bool calibratable, const Calibration& current,
                                     const std::function<void()>& printSheet)
    : QDialog(owner) {
    setObjectName(QStringLiteral("frmCalibration"));
    setWindowTitle(ProgramCaption() + QStringLiteral(" - プリンタの較正"));
    auto* layout = new QVBoxLayout(this);
    auto* about = new QLabel(printerAndPaper, this);
    about->setWordWrap(true);
    layout->addWidget(about);

    m_printSheet = new QPushButton(QStringLiteral("較正用紙を印刷(&P)"), this);
    layout->addWidget(m_printSheet);
    auto* form = new QFormLayout;
    m_shiftX = Field(this, MaximumShiftMm, 1, QStringLiteral("mm"));
    m_shiftY = Field(this, MaximumShiftMm, 1, QStringLiteral("mm"));
    m_scaleX = Field(this, MaximumScalePercent, 2, QStringLiteral("%"));
    m_scaleY = Field(this, MaximumScalePercent, 2, QStringLiteral("%"));
    form->addRow(QStringLiteral("横のずれ(&H)"), m_shiftX);
    form->addRow(QStringLiteral("縦のずれ(&V)"), m_shiftY);
    form->addRow(QStringLiteral("横の倍率(&W)"), m_scaleX);
    form->addRow(QStringLiteral("縦の倍率(&E)"), m_scaleY);
    layout->addLayout(form);
    m_reset = new QPushButton(QStringLiteral("リセット(&R)"), this);
    layout->addWidget(m_reset);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    setCalibration(current);
    // The lambda holds its own copy of the callback, because the constructor's reference parameter
    // may not outlive the call. The dialog stays open while the sheet prints.
    connect(m_printSheet, &QPushButton::clicked, this, [printSheet] { printSheet(); });
    // Reset only refills the fields from a default Calibration; the stored one changes after OK at
    // the earliest.
    connect(m_reset, &QPushButton::clicked, this, [this] { setCalibration({}); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Done last, when all the widgets exist. The label gets the reason added, and OK and Cancel
    // stay enabled so that the dialog can be closed.
    if (!calibratable) {
        about->setText(printerAndPaper +
                       QStringLiteral("\n内蔵の PDF プリンタ「%1」は用紙の位置が正確なので、"
                                      "較正はありません。")
                           .arg(BuiltInPrinterName()));
        for (QWidget* w : std::initializer_list<QWidget*>{m_printSheet, m_shiftX, m_shiftY,
                                                          m_scaleX, m_scaleY, m_reset})
            w->setEnabled(false);
    }
}

// The values are matched to the members by position, so this order must follow the order in
// Calibration.
Calibration CalibrationDialog::calibration() const {
    return {m_shiftX->value(), m_shiftY->value(), m_scaleX->value(), m_scaleY->value()};
}

// A spin box rounds to its decimals and clamps to its range, so calibration() may return something
// slightly different: a shift of 0.26 mm reads back as 0.3.
void CalibrationDialog::setCalibration(const Calibration& c) {
    m_shiftX->setValue(c.shiftXmm);
    m_shiftY->setValue(c.shiftYmm);
    m_scaleX->setValue(c.scaleXPercent);
    m_scaleY->setValue(c.scaleYPercent);
}

} // namespace quorrel

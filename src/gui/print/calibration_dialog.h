#pragma once

#include "print/calibration.h"

#include <QDialog>
#include <functional>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace quorrel {

// The printer's calibration for its current paper: a button that prints the calibration sheet,
// the horizontal and vertical shift in 0.1 mm and the scale in each direction in 0.01 %, a reset
// to none, and OK to keep them. A printer that cannot be calibrated (the PDF printer) gets the
// reason and nothing to enter.
class CalibrationDialog : public QDialog {
  public:
    CalibrationDialog(QWidget* owner, const QString& printerAndPaper, bool calibratable,
                      const Calibration& current, const std::function<void()>& printSheet);

    Calibration calibration() const;
    void setCalibration(const Calibration& calibration);

    QPushButton* printSheetButton() const { return m_printSheet; }
    QPushButton* resetButton() const { return m_reset; }
    QDoubleSpinBox* shiftX() const { return m_shiftX; }
    QDoubleSpinBox* shiftY() const { return m_shiftY; }
    QDoubleSpinBox* scaleX() const { return m_scaleX; }
    QDoubleSpinBox* scaleY() const { return m_scaleY; }

  private:
    QPushButton* m_printSheet = nullptr;
    QPushButton* m_reset = nullptr;
    QDoubleSpinBox* m_shiftX = nullptr;
    QDoubleSpinBox* m_shiftY = nullptr;
    QDoubleSpinBox* m_scaleX = nullptr;
    QDoubleSpinBox* m_scaleY = nullptr;
};

} // namespace quorrel

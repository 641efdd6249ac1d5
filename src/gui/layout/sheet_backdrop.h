#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace quorrel {

// The whole sheet behind the paper preview: the preview's paper is the printer's printable
// area, and around it, on the box that holds it, the sheet's border that the printer cannot
// print on is drawn shaded, so the preview shows the sheet as it will come out. Nothing is
// drawn while the sheet is the printable area itself (the PDF printer).
class SheetBackdrop : public QObject {
  public:
    SheetBackdrop(QWidget* back, QObject* parent = nullptr);

    // The sheet on the box, in its pixels; empty: none.
    void setSheet(const QRect& sheet);
    const QRect& sheet() const { return m_sheet; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_back;
    QRect m_sheet;
};

} // namespace quorrel

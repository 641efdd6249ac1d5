#pragma once

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace quorrel {

class PaperView;
class PictureImage;
class SwitchCheckBox;

// The controls of the main window that show the layout: the three switches, the sliders and
// text boxes of the picture rectangle, the paper, the picture on it and the paper's caption.
// The window owns them; the layout's view works on them through this record.
struct LayoutControls {
    SwitchCheckBox* chkCenter = nullptr;
    SwitchCheckBox* chkKeepRatio = nullptr;
    SwitchCheckBox* chkMaxPrint = nullptr;
    QScrollBar* sclPicX = nullptr;
    QScrollBar* sclPicY = nullptr;
    QScrollBar* sclPicW = nullptr;
    QScrollBar* sclPicH = nullptr;
    QLineEdit* txtPicX = nullptr;
    QLineEdit* txtPicY = nullptr;
    QLineEdit* txtPicW = nullptr;
    QLineEdit* txtPicH = nullptr;
    PaperView* picPaper = nullptr;
    PictureImage* imgPicture = nullptr;
    QLabel* lblPaperSize = nullptr;
};

} // namespace quorrel

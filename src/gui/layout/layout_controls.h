#pragma once

class QCheckBox;
class QLineEdit;
class QScrollBar;

namespace quorrel {

class PaperView;
class PictureImage;

// The controls of the main window that hold the picture rectangle and the three switches.
// The window owns them; the layout code works on them through this record.
struct LayoutControls {
    QCheckBox* chkCenter = nullptr;
    QCheckBox* chkKeepRatio = nullptr;
    QCheckBox* chkMaxPrint = nullptr;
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
};

} // namespace quorrel

#include "app/error_report.h"
#include "app/frm_main.h"
#include "common/error_numbers.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "picture/picture_drops.h"
#include "picture/picture_filter.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/system/error.h"

#include <QGroupBox>
#include <QPushButton>

namespace quorrel {

void FrmMain::cmdFileOpen_Click() {
    try {
        cmdDIALOG.Flags = OFN_EXPLORER | OFN_LONGNAMES;
        cmdDIALOG.Filter = PictureFilter(catalogue);
        cmdDIALOG.ShowOpen(*services.openDialogs, this);
        OpenFile(cmdDIALOG.FileName);
    } catch (const Error& error) {
        if (error.number() != ErrorNumber::Cancelled)
            ShowErrorReport(error, LocationLine(QStringLiteral("cmdFileOpen_Click")));
    }
}

void FrmMain::ConnectPictureCommands() {
    cmdDIALOG.DialogTitle = QStringLiteral("画像の選択");
    connect(cmdFileOpen, &QPushButton::clicked, this, [this] { cmdFileOpen_Click(); });
    auto* drops = new PictureDropTarget(
        [this] {
            activateWindow();
            setFocus();
        },
        [this](const QString& path) { OpenFile(path); }, this);
    for (QWidget* target : {static_cast<QWidget*>(this), static_cast<QWidget*>(fraCommand), picBack,
                            static_cast<QWidget*>(picPaper), static_cast<QWidget*>(imgPicture)})
        drops->watch(target);
}

} // namespace quorrel

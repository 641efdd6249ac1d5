#include "app/frm_option.h"

#include "app/plugin_place.h"
#include "app/program_names.h"
#include "app/settings_check_box.h"
#include "platform/check_state_signal.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_boxes.h"
#include "platform/system/file_system.h"
#include "platform/system/registry.h"
#include "platform/system/units.h"

#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quorrel {
namespace {

// The check box shows 0, 1 and 2 as they are. A hand-edited value outside them allows a
// second start, like 0, so the box shows clear; the value stays until the user clicks.
std::int16_t NotDupRunBoxState(std::int16_t notDupRun) {
    return notDupRun >= 0 && notDupRun <= 2 ? notDupRun : 0;
}

// Every value but 0 takes the plug-ins from PluginPath, so any other value selects the folder
// option; PluginPlace itself keeps its value until OK.
int PluginPlaceOption(std::int16_t pluginPlace) {
    return pluginPlace == 0 ? 0 : 1;
}

// A check box or option button keeps its design place but grows to the right when its caption
// needs more room in this platform's font; nothing stands to the right of these in the dialog.
void WidenToCaption(QAbstractButton* button) {
    if (button->width() < button->sizeHint().width())
        button->resize(button->sizeHint().width(), button->height());
}

} // namespace

FrmOption::FrmOption(AppSettings& settings, MessageBoxes& messageBoxes,
                     FolderBrowser& folderBrowser, const QIcon& icon)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_settings(settings), m_messageBoxes(messageBoxes), m_folderBrowser(folderBrowser) {
    setWindowTitle(QStringLiteral("設定"));
    setModal(true);
    CreateControls();
    Form_Load(icon);
}

FrmOption::~FrmOption() = default;

void FrmOption::CreateControls() {
    // Fixed size; the client area opens at its design place on the screen.
    setGeometry(TwipsToPixels(2760, 3750, 5655, 3975));
    setFixedSize(size());

    // The frames draw their caption on their top line, so that the controls placed just
    // below the caption stay clear of the line.
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    fraOption = new QGroupBox(QStringLiteral("設定"), this);
    fraOption->setGeometry(TwipsToPixels(120, 120, 5415, 3255));

    fraBasic = new QGroupBox(QStringLiteral("基本設定"), fraOption);
    fraBasic->setGeometry(TwipsToPixels(120, 360, 5175, 1215));
    chkNotDupRun =
        new SettingsCheckBox(QStringLiteral("重複起動を許可しない(再起動後に有効)"), fraBasic);
    chkNotDupRun->setGeometry(TwipsToPixels(120, 360, 3615, 255));
    WidenToCaption(chkNotDupRun);

    Frame2 = new QGroupBox(QStringLiteral("Susieプラグインのある場所"), fraOption);
    Frame2->setGeometry(TwipsToPixels(120, 1800, 5175, 1335));
    optSusiePath[0] = new QRadioButton(QStringLiteral("レジストリから取得する"), Frame2);
    optSusiePath[0]->setGeometry(TwipsToPixels(120, 240, 2175, 255));
    optSusiePath[0]->setChecked(true);
    optSusiePath[1] = new QRadioButton(QStringLiteral("フォルダを指定する"), Frame2);
    optSusiePath[1]->setGeometry(TwipsToPixels(120, 480, 2175, 255));
    for (QRadioButton* option : optSusiePath)
        WidenToCaption(option);

    txtFilePath = new QLineEdit(Frame2);
    txtFilePath->setGeometry(TwipsToPixels(120, 840, 3735, 375));
    txtFilePath->setEnabled(false);
    // A Japanese monospaced face at 9 points; where the design's own face is missing, the
    // system's Japanese monospaced face stands in.
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(9);
    txtFilePath->setFont(font);

    cmdOpenReference = new QPushButton(QStringLiteral("参照(&R)"), Frame2);
    cmdOpenReference->setGeometry(TwipsToPixels(3960, 840, 1095, 375));
    cmdOpenReference->setEnabled(false);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(TwipsToPixels(3000, 3480, 1215, 375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setGeometry(TwipsToPixels(4320, 3480, 1215, 375));

    // A check box's click handling runs for every real change of its state, the user's click
    // or the program's assignment; an option button's when it becomes the selected one.
    ConnectCheckState(chkNotDupRun, this, [this](Qt::CheckState) { chkNotDupRun_Click(); });
    for (int index = 0; index < 2; ++index)
        connect(optSusiePath[index], &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked)
                optSusiePath_Click(index);
        });
    connect(cmdOpenReference, &QPushButton::clicked, this, [this] { cmdOpenReference_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void FrmOption::Form_Load(const QIcon& icon) {
    setWindowIcon(icon);
    chkNotDupRun->setValue(NotDupRunBoxState(m_settings.NotDupRun));
    optSusiePath[PluginPlaceOption(m_settings.PluginPlace)]->setChecked(true);
    txtFilePath->setText(m_settings.PluginPath);
}

void FrmOption::chkNotDupRun_Click() {
    m_settings.NotDupRun = chkNotDupRun->value();
}

void FrmOption::optSusiePath_Click(int index) {
    if (index != 0 && index != 1)
        return;
    txtFilePath->setEnabled(index == 1);
    cmdOpenReference->setEnabled(index == 1);
}

void FrmOption::cmdOpenReference_Click() {
    QString folder = m_folderBrowser.BrowseForFolder(
        this, QStringLiteral("susieプラグインのあるフォルダを選択してください"));
    if (folder.isEmpty())
        return;
    // One trailing separator goes; the root folder stays "/".
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    txtFilePath->setText(folder);
}

void FrmOption::cmdOK_Click() {
    if (optSusiePath[0]->isChecked()) {
        // PluginPath takes the registry's answer first, whatever it is.
        m_settings.PluginPath = RecordedPluginFolder();
        if (!m_settings.PluginPath.isEmpty()) {
            m_settings.PluginPlace = 0;
            accept();
            return;
        }
        m_messageBoxes.Show(QStringLiteral("プラグインフォルダの指定が取得できませんでした。\r\n"
                                           "お手数ですが手動で設定してください。"),
                            ProgramCaption(), MessageIcon::Critical);
        return;
    }
    const QString text = txtFilePath->text();
    if (DirectoryEntryExists(text)) {
        m_settings.PluginPath = text;
        m_settings.PluginPlace = 1;
        accept();
        return;
    }
    m_messageBoxes.Show(
        QStringLiteral("プラグインフォルダの指定が無効です。もう一度ご確認下さい。"),
        ProgramCaption(), MessageIcon::Critical);
}

void FrmOption::cmdCancel_Click() {
    QDialog::reject();
}

void FrmOption::reject() {
    cmdCancel_Click();
}

} // namespace quorrel

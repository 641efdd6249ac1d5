#pragma once

#include "app/settings.h"

#include <QDialog>
#include <QIcon>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorrel {

class FolderBrowser;
class MessageBoxes;
class SettingsCheckBox;

// frmOption: the options dialog. It changes the in-memory settings it is given (whether a
// second start is refused, where the plug-ins are found); they reach the settings file at
// shutdown. Each opening builds a new dialog, which loads itself from the current settings.
// Controls are public members under their design names so that tests reach them.
class FrmOption : public QDialog {
    Q_OBJECT
  public:
    FrmOption(AppSettings& settings, MessageBoxes& messageBoxes, FolderBrowser& folderBrowser,
              const QIcon& icon);
    ~FrmOption() override;

    // --- controls -----------------------------------------------------------------------
    QGroupBox* fraOption = nullptr;
    QGroupBox* fraBasic = nullptr;
    SettingsCheckBox* chkNotDupRun = nullptr;
    QGroupBox* Frame2 = nullptr;
    // Index 0: the folder from the registry; index 1: a folder of the user's choice. The
    // indexes are the values of PluginPlace.
    std::array<QRadioButton*, 2> optSusiePath{};
    QLineEdit* txtFilePath = nullptr;
    QPushButton* cmdOpenReference = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The title bar's close box and Esc have the effect of cmdCancel.
    void reject() override;

  private:
    void CreateControls();
    void Form_Load(const QIcon& icon);
    void chkNotDupRun_Click();
    void optSusiePath_Click(int index);
    void cmdOpenReference_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    AppSettings& m_settings;
    MessageBoxes& m_messageBoxes;
    FolderBrowser& m_folderBrowser;
};

} // namespace quorrel

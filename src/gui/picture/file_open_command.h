#pragma once

#include "picture/picture_commands.h"
#include "platform/dialogs/open_dialog.h"

namespace quorrel {

class OpenDialogs;

// The open command (cmdFileOpen): the file-open dialog filtered to every picture format the
// catalogue knows, then OpenFile with the chosen file. Cancelling the dialog does nothing.
class FileOpenCommand {
  public:
    FileOpenCommand(const PictureWindow& window, OpenDialogs& dialogs);

    void cmdFileOpen_Click();

    // cmdDIALOG: the file-open dialog's control; it keeps the file chosen last.
    CommonDialog cmdDIALOG;

  private:
    const PictureWindow& m_window;
    OpenDialogs& m_dialogs;
};

} // namespace quorrel

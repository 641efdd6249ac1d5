#pragma once

#include <QString>

// Message boxes as the program uses them: one OK button, a caption and an icon. The Qt
// implementation shows real boxes; tests use a scripted one that records what was shown.
namespace quorrel {

enum class MessageIcon { Critical, Exclamation };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally and returns when the user has closed it.
    virtual void Show(const QString& text, const QString& caption, MessageIcon icon) = 0;
};

} // namespace quorrel

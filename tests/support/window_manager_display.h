#pragma once

#include "support/virtual_display.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace quorrel::test {

// A virtual X display (Xvfb) of the test's own with the openbox window manager on it, for
// tests where the frame that a real window manager puts around a window matters. The
// display number is the one Xvfb picks; openbox gets a home, configuration and cache folder
// in a temporary folder, so nothing is written into the user's. Stopped when destroyed.
class WindowManagerDisplay {
  public:
    WindowManagerDisplay() = default;
    ~WindowManagerDisplay();
    WindowManagerDisplay(const WindowManagerDisplay&) = delete;
    WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

    // Starts Xvfb and openbox and waits until openbox manages the display; false (see
    // error()) when either does not come up.
    bool Start();
    QString error() const { return m_error; }
    // ":<number>".
    QString display() const { return m_screen.name(); }

    // An environment for a program on this display with the xcb platform, its home and
    // caches in the temporary folder.
    QProcessEnvironment Environment() const;

    // Runs an X client tool (xprop, xwininfo...) on this display; its standard output.
    QString Run(const QString& program, const QStringList& arguments) const;

    // The _NET_FRAME_EXTENTS (left, right, top, bottom) of the top-level window with that
    // title once the window manager has framed it; empty when it does not within a while.
    QString WaitForFrame(const QString& title) const;

  private:
    // Starts openbox and waits until it manages the display.
    bool StartManager();

    QTemporaryDir m_dir;
    VirtualDisplay m_screen;
    QProcess m_manager;
    QString m_error;
};

} // namespace quorrel::test

#pragma once

#include <QImage>
#include <QProcess>
#include <QString>

namespace quorrel::test {

// A private X display (Xvfb) for programs that a test starts as their own processes, so that
// their windows can be found by name and looked at. Any local user may connect to it.
class VirtualDisplay {
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return !m_name.isEmpty(); }
    QString name() const { return m_name; } // ":<number>"

    // The names of the windows on the display.
    QStringList windowNames() const;
    // The whole screen as the display shows it now.
    QImage screenshot() const;

  private:
    QProcess m_server;
    QString m_name;
};

} // namespace quorrel::test

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}

namespace quorrel::test {

// quorrel-print installed in a program folder of the test's own: a copy of the program with
// the plug-in bridge and the bundled plug-ins beside it, as the build lays them out. Runs it
// as a process of its own, with its home and XDG folders inside the temporary folder and
// libcups pointed at the given scheduler.
class PrintProgram {
  public:
    PrintProgram();

    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString settingsFile() const { return file(QStringLiteral("Quorrel.ini")); }
    // The window's settings file with the given lines under "[Option]".
    void writeSettings(const QByteArray& optionLines) const;
    // The settings file naming the bundled plug-ins' folder as the plug-in folder.
    void useBundledPlugins() const;
    // A picture of the given size in the folder, its four quarters red (top left), green (top
    // right), blue (bottom left) and yellow (bottom right), in the format the name's
    // extension says. Returns its path.
    QString writePicture(const QString& name, QSize pixels) const;

    struct Result {
        int status = -1;
        QString out;
        QString err;
    };
    // Runs the program to its end. cupsServer "" means a scheduler that does not answer.
    Result Run(const QStringList& arguments, const QString& cupsServer = QString()) const;
    // Starts the program as Run does, with no scheduler, and returns at once.
    void Begin(QProcess& process, const QStringList& arguments) const;
    // Runs the program as Run does, with no scheduler, and gives in peakBytes the largest
    // resident size that it, or a process it started and waited for, reached (as the kernel
    // counts it for the process that waits).
    Result RunMeasuringPeak(const QStringList& arguments, std::int64_t& peakBytes) const;

    // The same with arguments in which "\0nnn" stands for the byte of octal value nnn, as the
    // system hands them to the program (bytes no code set decodes included), with no
    // scheduler.
    Result RunWithBytes(const QStringList& arguments) const;

  private:
    Result Start(const QString& program, const QStringList& arguments,
                 const QString& cupsServer) const;
    void Launch(QProcess& process, const QString& program, const QStringList& arguments,
                const QString& cupsServer) const;
    QProcessEnvironment Environment(const QString& cupsServer) const;

    QTemporaryDir m_dir;
};

// Arguments written as plain ASCII literals.
QStringList Args(std::initializer_list<const char*> args);

// A value of one line "label: value" of --dry-run's report.
QString ReportValue(const QString& report, const QString& label);

} // namespace quorrel::test

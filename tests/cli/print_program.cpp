/*
 * Installs a private copy of quorrel-print and its plug-ins in a temporary folder and runs it
 * there as a child process. The constructor fills the folder; settings and pictures are then
 * written beside the program before a run. Run and RunWithBytes go through Start and Launch and
 * collect the exit status and output once the child ends, while Begin stops after Launch.
 * RunMeasuringPeak forks by itself, because it needs the kernel's resource figures for that one
 * child. Both ways take their variables from Environment.
 */
#include "print_program.h"

#include "support/bounded_wait.h"
#include "support/private_cupsd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorrel::test {
namespace {

// QFile::copy refuses to overwrite, so the target goes first. The constructor relies on this:
// "quorrel-*" matches quorrel-print again after its first copy.
bool CopyInto(const QString& source, const QString& target) {
    QFile::remove(target);
    return QFile::copy(source, target);
}

// An address where no scheduler answers.
QString NoServer() {
    // The address is read back from this process's own CUPS_SERVER, so the call has to come first.
    PrivateCupsd::UseNoServer();
    return QString::fromUtf8(qgetenv("CUPS_SERVER"));
}

} // namespace

PrintProgram::PrintProgram() {
    const QDir bin(QStringLiteral(QUORREL_BIN_DIR));
    EXPECT_TRUE(CopyInto(bin.filePath(QStringLiteral("quorrel-print")),
                         file(QStringLiteral("quorrel-print"))));
    for (const QString& name : bin.entryList(
             {QStringLiteral("*.so"), QStringLiteral("quorrel-*"), QStringLiteral("portable")},
             QDir::Files))
        CopyInto(bin.filePath(name), file(name));
    if (bin.exists(QStringLiteral("plugins"))) {
        QDir(folder()).mkdir(QStringLiteral("plugins"));
        const QDir plugins(bin.filePath(QStringLiteral("plugins")));
        for (const QString& name : plugins.entryList(QDir::Files))
            CopyInto(plugins.filePath(name), file(QStringLiteral("plugins/") + name));
    }
    // Environment points HOME and the XDG variables at these same names; change both together.
    for (const char* name : {"home", "config", "state", "data", "cache", "runtime"})
        QDir(folder()).mkdir(QString::fromLatin1(name));
    // The XDG runtime folder has to be open to its owner alone (mode 0700).
    QFile::setPermissions(file(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Replaces the whole file, so a second call drops the lines of the first, and useBundledPlugins
// counts as a call. Several lines are joined by the caller with "\r\n"; the last one gets its line
// end here.
void PrintProgram::writeSettings(const QByteArray& optionLines) const {
    QFile out(settingsFile());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[Option]\r\n" + optionLines + "\r\n");
}

QString PrintProgram::writePicture(const QString& name, QSize pixels) const {
    QImage picture(pixels, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the quarters must cover it all. The right and
    // lower ones take the remainder of an odd size: 5 pixels across become 2 and 3.
    const int halfW = pixels.width() / 2;
    const int halfH = pixels.height() / 2;
    QPainter painter(&picture);
    painter.fillRect(0, 0, halfW, halfH, Qt::red);
    painter.fillRect(halfW, 0, pixels.width() - halfW, halfH, Qt::green);
    painter.fillRect(0, halfH, halfW, pixels.height() - halfH, Qt::blue);
    painter.fillRect(halfW, halfH, pixels.width() - halfW, pixels.height() - halfH, Qt::yellow);
    painter.end();
    EXPECT_TRUE(picture.save(file(name)));
    return file(name);
}

void PrintProgram::useBundledPlugins() const {
    writeSettings("PluginPlace=1\r\nPluginPath=" + file(QStringLiteral("plugins")).toUtf8());
}

PrintProgram::Result PrintProgram::Run(const QStringList& arguments,
                                       const QString& cupsServer) const {
    return Start(file(QStringLiteral("quorrel-print")), arguments, cupsServer);
}

// The loop runs over the original list while appending each decoded argument, and the shift then
// drops the originals: a b becomes a b A B, then A B. Command substitution strips newlines from
// the end of an argument.
PrintProgram::Result PrintProgram::RunWithBytes(const QStringList& arguments) const {
    // The shell turns each argument into its bytes, then becomes the program.
    const QString script =
        QStringLiteral("n=$#; for a; do set -- \"$@\" \"$(printf '%b' \"$a\")\"; done; shift $n; "
                       "exec ./quorrel-print \"$@\"");
    // The extra "sh" fills $0, so that the first real argument is $1 and $# counts the arguments
    // alone.
    return Start(QStringLiteral("/bin/sh"),
                 QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + arguments,
                 QString());
}

void PrintProgram::Begin(QProcess& process, const QStringList& arguments) const {
    Launch(process, file(QStringLiteral("quorrel-print")), arguments, QString());
}

PrintProgram::Result PrintProgram::Start(const QString& program, const QStringList& arguments,
                                         const QString& cupsServer) const {
    QProcess process;
    Launch(process, program, arguments, cupsServer);
    Result result;
    // On a timeout the caller gets the default Result: status -1 and empty texts.
    if (!FinishWithin(process, 120000)) {
        ADD_FAILURE() << "quorrel-print did not end";
        return result;
    }
    // A crash has no exit code of its own; -1 lies outside the 0 to 255 a program can return.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

PrintProgram::Result PrintProgram::RunMeasuringPeak(const QStringList& arguments,
                                                    std::int64_t& peakBytes) const {
    // Stays -1 on each early return, so a failed run cannot pass for a small peak.
    peakBytes = -1;
    Result result;
    std::vector<std::string> strings{file(QStringLiteral("quorrel-print")).toStdString()};
    for (const QString& argument : arguments)
        strings.push_back(argument.toStdString());
    const std::size_t argumentCount = strings.size();
    for (const QString& entry : Environment(QString()).toStringList())
        strings.push_back(entry.toStdString());
    // Pointers are taken only now, because a growing vector moves its strings and would leave
    // earlier pointers dangling. With two arguments argumentCount is 3: entries 0 to 2 go to argv,
    // the rest to envp.
    std::vector<char*> argv, envp;
    for (std::size_t i = 0; i < strings.size(); ++i)
        (i < argumentCount ? argv : envp).push_back(strings[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // Made before the fork: if the test process has other threads, the child may only make
    // async-signal-safe calls until execve, which rules out allocating strings there.
    const std::string folderName = folder().toStdString();
    const std::string outName = file(QStringLiteral("peak-out.txt")).toStdString();
    const std::string errName = file(QStringLiteral("peak-err.txt")).toStdString();
    const pid_t child = fork();
    if (child == 0) {
        // Files rather than pipes, since the parent only polls and a full pipe would block the
        // child.
        const int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (chdir(folderName.c_str()) != 0 || out < 0 || err < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0)
            _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (child < 0) {
        ADD_FAILURE() << "quorrel-print could not be started";
        return result;
    }
    int status = 0;
    // wait4 fills this for the one child, where getrusage would mix in earlier children.
    rusage usage{};
    pid_t ended = 0;
    // At most two minutes, as Run waits.
    for (int i = 0; i < 12000 && (ended = wait4(child, &status, WNOHANG, &usage)) == 0; ++i)
        usleep(10000);
    if (ended != child) {
        // After the kill a blocking wait reaps the child, so no zombie is left.
        kill(child, SIGKILL);
        wait4(child, &status, 0, &usage);
        ADD_FAILURE() << "quorrel-print did not end";
        return result;
    }
    // Linux counts ru_maxrss in units of 1024 bytes: 51200 gives 52428800.
    peakBytes = std::int64_t(usage.ru_maxrss) * 1024;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto text = [](const std::string& name) {
        QFile f(QString::fromStdString(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    result.out = text(outName);
    result.err = text(errName);
    return result;
}

QProcessEnvironment PrintProgram::Environment(const QString& cupsServer) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), cupsServer.isEmpty() ? NoServer() : cupsServer);
    env.insert(QStringLiteral("HOME"), file(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), file(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), file(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), file(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), file(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), file(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QUORREL_REGISTRY"), file(QStringLiteral("no-registry.ini")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // No locale, as for a new user of a minimal Debian, whatever the runner's: the program
    // takes UTF-8 for it.
    for (const QString& name : env.keys())
        if (name == QStringLiteral("LANG") || name == QStringLiteral("LANGUAGE") ||
            name.startsWith(QStringLiteral("LC_")))
            env.remove(name);
    return env;
}

void PrintProgram::Launch(QProcess& process, const QString& program, const QStringList& arguments,
                          const QString& cupsServer) const {
    process.setProcessEnvironment(Environment(cupsServer));
    // RunWithBytes depends on this folder, as its script starts ./quorrel-print.
    process.setWorkingDirectory(folder());
    process.start(program, arguments);
}

QStringList Args(std::initializer_list<const char*> args) {
    QStringList list;
    for (const char* a : args)
        list << QString::fromLatin1(a);
    return list;
}

// Takes the first line that starts with the label and ": ", so label "W" reads "W: 55.97" as
// "55.97". A missing label gives a null string, which compares equal to an empty one.
QString ReportValue(const QString& report, const QString& label) {
    const QString prefix = label + QStringLiteral(": ");
    for (const QString& line : report.split(u'\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
}

} // namespace quorrel::test

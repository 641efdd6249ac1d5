// The program as a user meets it after `cmake --install`: the installed layout, its desktop
// files checked by the freedesktop validators, and the installed command started as an
// unprivileged user with a home folder of its own.
#include "app/settings.h"
#include "support/bounded_wait.h"
#include "support/file_bytes.h"
#include "support/running_program.h"
#include "support/virtual_display.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorrel;
using quorrel::test::ProgramEnvironment;
using quorrel::test::ReadAll;
using quorrel::test::RunningProgram;
using quorrel::test::VirtualDisplay;
using quorrel::test::WriteAll;

namespace {

// Runs a tool to its end (in the test environment's C.UTF-8 locale, whatever the runner's: a
// validator writes its marks as "?" in the C locale), with the given file-mode creation mask
// (-1: this process's); its exit code (-1 when it could not run) and its output.
std::pair<int, QString> RunTool(const QString& program, const QStringList& arguments,
                                int umaskOfTool = -1) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (umaskOfTool >= 0)
        process.setChildProcessModifier([umaskOfTool] { ::umask(mode_t(umaskOfTool)); });
    process.start(program, arguments);
    // Installing or packaging the program takes seconds; ten minutes is a limit on a hang.
    if (!quorrel::test::FinishWithin(process, 600000) ||
        process.exitStatus() != QProcess::NormalExit)
        return {-1, process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// One installation into a temporary prefix for all tests of this file, readable by everyone
// as a system folder is.
class Installation {
  public:
    Installation() {
        m_dir.setAutoRemove(true);
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        const auto [code, output] =
            RunTool(QStringLiteral(CMAKE_COMMAND_PATH),
                    {QStringLiteral("--install"), QStringLiteral(QUORREL_BUILD_DIR),
                     QStringLiteral("--prefix"), prefix()});
        m_installed = code == 0;
        m_output = output;
    }
    bool installed() const { return m_installed; }
    QString output() const { return m_output; }
    QString prefix() const { return m_dir.path(); }
    QString file(const QString& relative) const { return prefix() + u'/' + relative; }

  private:
    QTemporaryDir m_dir;
    bool m_installed = false;
    QString m_output;
};

Installation& Installed() {
    static Installation installation;
    return installation;
}

class InstalledLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Installed().installed()) << Installed().output().toStdString();
    }
};

TEST_F(InstalledLayout, ProgramFolderCommandAndDesktopFiles) {
    const Installation& in = Installed();
    for (const char* file :
         {"lib/quorrel/Quorrel", "lib/quorrel/quorrel-print", "share/man/man1/quorrel-print.1.gz",
          "share/doc/quorrel/copyright", "share/doc/quorrel/changelog.Debian.gz",
          "lib/quorrel/Rendlet.so", "lib/quorrel/quorrel-plugin-host",
          "lib/quorrel/plugins/ifpng.spi", "lib/quorrel/plugins/iftiff.spi",
          "lib/quorrel/plugins/ifwebp.spi", "share/applications/org.quorrel.quorrel.desktop",
          "share/metainfo/org.quorrel.quorrel.metainfo.xml",
          "share/icons/hicolor/scalable/apps/org.quorrel.quorrel.svg",
          "share/icons/hicolor/16x16/apps/org.quorrel.quorrel.png",
          "share/icons/hicolor/48x48/apps/org.quorrel.quorrel.png",
          "share/icons/hicolor/256x256/apps/org.quorrel.quorrel.png"})
        EXPECT_TRUE(QFileInfo(in.file(QString::fromLatin1(file))).isFile()) << file;
    EXPECT_TRUE(QFileInfo(in.file(QStringLiteral("lib/quorrel/Quorrel"))).isExecutable());

    const QFileInfo command(in.file(QStringLiteral("bin/quorrel")));
    EXPECT_TRUE(command.isSymLink());
    EXPECT_EQ(command.symLinkTarget(), in.file(QStringLiteral("lib/quorrel/Quorrel")));
    EXPECT_EQ(QFileInfo(in.file(QStringLiteral("bin/quorrel"))).canonicalFilePath(),
              QFileInfo(in.file(QStringLiteral("lib/quorrel/Quorrel"))).canonicalFilePath());

    const QFileInfo printCommand(in.file(QStringLiteral("bin/quorrel-print")));
    EXPECT_TRUE(printCommand.isSymLink());
    EXPECT_EQ(printCommand.canonicalFilePath(),
              QFileInfo(in.file(QStringLiteral("lib/quorrel/quorrel-print"))).canonicalFilePath());

    const QImage icon(
        in.file(QStringLiteral("share/icons/hicolor/48x48/apps/org.quorrel.quorrel.png")));
    EXPECT_EQ(icon.size(), QSize(48, 48));
    // Nothing of the program's own files lies in the installed program folder.
    for (const char* left : {"Quorrel.ini", "setting.ini", "debug.log"})
        EXPECT_FALSE(
            QFile::exists(in.file(QStringLiteral("lib/quorrel/") + QString::fromLatin1(left))));
}

TEST_F(InstalledLayout, DesktopEntryNamesTheProgramItsCommandAndItsFormats) {
    const QString entry = QString::fromUtf8(ReadAll(
        Installed().file(QStringLiteral("share/applications/org.quorrel.quorrel.desktop"))));
    const QStringList lines = entry.split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=Lunavell")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=quorrel %f")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=org.quorrel.quorrel")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Categories=Graphics;Photography;")));
    // Docks link the running window to its entry by the window's class.
    EXPECT_TRUE(lines.contains(QStringLiteral("StartupWMClass=Quorrel")));
    // BMP and DIB, GIF and JPEG natively; PNG, TIFF and WebP through the bundled plug-ins.
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "MimeType=image/bmp;image/gif;image/jpeg;image/png;image/tiff;image/webp;")));

    const auto [desktopCode, desktopOutput] = RunTool(
        QStringLiteral("desktop-file-validate"),
        {Installed().file(QStringLiteral("share/applications/org.quorrel.quorrel.desktop"))});
    // Valid without even a hint.
    EXPECT_EQ(desktopCode, 0) << desktopOutput.toStdString();
    EXPECT_EQ(desktopOutput.trimmed(), QString()) << desktopOutput.toStdString();
    const auto [metaCode, metaOutput] = RunTool(
        QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
         Installed().file(QStringLiteral("share/metainfo/org.quorrel.quorrel.metainfo.xml"))});
    EXPECT_EQ(metaCode, 0) << metaOutput.toStdString();
    // Valid without even a hint, but for the one that AppStream before 1.0 (Debian 12's 0.16)
    // gives on the developer element, which it does not know yet and 1.0 asks for.
    QStringList hints = metaOutput.trimmed().split(u'\n');
    const QRegularExpression unknownDeveloper(
        QStringLiteral("^I: org\\.quorrel\\.quorrel:\\d+: unknown-tag developer$"));
    hints.removeIf([&unknownDeveloper](const QString& line) {
        return line.isEmpty() || line.startsWith(QStringLiteral("✔ Validation was successful")) ||
               unknownDeveloper.match(line).hasMatch();
    });
    EXPECT_TRUE(hints.isEmpty()) << metaOutput.toStdString();
    EXPECT_TRUE(metaOutput.contains(QStringLiteral("✔ Validation was successful")))
        << metaOutput.toStdString();

    // The metadata names this version's release and a screenshot kept in the repository.
    const QString meta = QString::fromUtf8(ReadAll(
        Installed().file(QStringLiteral("share/metainfo/org.quorrel.quorrel.metainfo.xml"))));
    EXPECT_TRUE(meta.contains(QStringLiteral("<release version=\"2.52\"")));
    const qsizetype at = meta.indexOf(QStringLiteral("/raw/main/"));
    ASSERT_GE(at, 0) << meta.toStdString();
    const qsizetype from = at + qsizetype(sizeof("/raw/main/") - 1);
    const QString shot = meta.mid(from, meta.indexOf(u'<', from) - from);
    EXPECT_EQ(QImage(QStringLiteral(QUORREL_SOURCE_DIR "/") + shot).isNull(), false)
        << shot.toStdString();
}

// The installed print command finds its program folder through its link: the bridge and
// the bundled plug-ins decode a PNG, and the rectangle is the picture's natural size.
TEST_F(InstalledLayout, PrintCommandRunsFromItsProgramFolder) {
    QTemporaryDir home;
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString png = home.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(png));
    QProcess process;
    process.setProcessEnvironment(ProgramEnvironment(home.path()));
    process.start(Installed().file(QStringLiteral("bin/quorrel-print")),
                  {QStringLiteral("--dry-run"), png});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nW: 56.00\nH: 37.30"))) << out.toStdString();
}

// The installed command started as the unprivileged user "nobody", with a home folder of its
// own, on a private display.
class InstalledProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "starting the program as another user needs root; run as root "
                            "(as CI does) to test the installed program for an unprivileged user";
        ASSERT_TRUE(Installed().installed()) << Installed().output().toStdString();
        const passwd* user = ::getpwnam("nobody");
        const group* grp = ::getgrnam("nogroup");
        ASSERT_TRUE(user && grp) << "no user nobody or group nogroup";
        m_uid = user->pw_uid;
        m_gid = grp->gr_gid;
        ASSERT_TRUE(m_display.running()) << "Xvfb did not start";
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ExeOther);
        giveToUser(home());
        giveToUser(home() + QStringLiteral("/runtime"));
        QFile::setPermissions(home() + QStringLiteral("/runtime"), QFileDevice::ReadOwner |
                                                                       QFileDevice::WriteOwner |
                                                                       QFileDevice::ExeOwner);
    }

    // Makes a folder (when missing) or file the user's own.
    void giveToUser(const QString& path) const {
        if (!QFileInfo::exists(path)) {
            ASSERT_TRUE(QDir().mkpath(path));
        }
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), m_uid, m_gid), 0);
    }

    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString settingsFile() const { return home() + QStringLiteral("/.config/Quorrel/Quorrel.ini"); }
    QString debugLog() const { return home() + QStringLiteral("/.local/state/Quorrel/debug.log"); }

    // Starts `<prefix>/bin/quorrel <arguments>` as nobody.
    // As root instead, with asRoot.
    std::unique_ptr<RunningProgram> start(const QStringList& arguments, bool asRoot = false) {
        QProcessEnvironment env = ProgramEnvironment(home());
        env.insert(QStringLiteral("DISPLAY"), m_display.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The X keyboard library hands strndup() a buffer without a terminating NUL, which
        // strndup allows; the sanitizer's strict string check would take it for an overflow.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":strict_string_checks=0"));
        if (asRoot)
            return std::make_unique<RunningProgram>(Installed().file(QStringLiteral("bin/quorrel")),
                                                    arguments, env);
        return std::make_unique<RunningProgram>(
            QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=%1").arg(m_uid),
                        QStringLiteral("--regid=%1").arg(m_gid), QStringLiteral("--clear-groups"),
                        QStringLiteral("--"), Installed().file(QStringLiteral("bin/quorrel"))} +
                arguments,
            env);
    }
    // Waits for the main window, then ends the program as a session does; its exit code.
    int runUntilShown(RunningProgram& program) {
        const bool shown = program.waitUntil(
            [this] { return m_display.windowNames().contains(QStringLiteral("Lunavell")); });
        EXPECT_TRUE(shown) << program.output().toStdString();
        return program.terminate();
    }

    QTemporaryDir m_dir;
    VirtualDisplay m_display;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

TEST_F(InstalledProgram, KeepsTheUsersSettingsInTheUsersConfigFolder) {
    {
        auto program = start({});
        ASSERT_TRUE(program->started());
        EXPECT_EQ(runUntilShown(*program), 0) << program->output().toStdString();
    }
    const QByteArray first = ReadAll(settingsFile());
    ASSERT_FALSE(first.isEmpty()) << "no settings file in the user's ~/.config/Quorrel/";
    EXPECT_EQ(QFileInfo(settingsFile()).ownerId(), m_uid);
    EXPECT_FALSE(QFile::exists(Installed().file(QStringLiteral("lib/quorrel/Quorrel.ini"))));

    // Byte for byte the normal file: the plug-in folder is the bundled one, found without any
    // record; the window at the first start's place; the built-in PDF printer.
    const QString program = Installed().file(QStringLiteral("lib/quorrel/"));
    SettingsValues values;
    values.xpos = values.ypos = 105; // 100 twips, on whole pixels
    const QList<QByteArray> lines = first.split('\n');
    ASSERT_GE(lines.size(), 7);
    values.xsize = lines[5].mid(6).trimmed().toFloat();
    values.ysize = lines[6].mid(6).trimmed().toFloat();
    values.pluginPath = Installed().file(QStringLiteral("lib/quorrel/plugins"));
    values.printerName = QStringLiteral("PDF ファイルに出力");
    EXPECT_EQ(first, SettingsFileBytes(values));
    EXPECT_GT(values.xsize, 0);
    EXPECT_GT(values.ysize, 0);

    // The second start reads the file back: window position and switches. With "/d" it
    // clears an old debug log in the user's state folder.
    QByteArray edited = first;
    edited.replace("Xpos=105", "Xpos=1500").replace("Ypos=105", "Ypos=1200");
    edited.replace("Center=0", "Center=1").replace("KeepRatio=0", "KeepRatio=1");
    WriteAll(settingsFile(), edited);
    for (const char* folder : {"/.local", "/.local/state", "/.local/state/Quorrel"})
        giveToUser(home() + QString::fromLatin1(folder));
    WriteAll(debugLog(), "old entry\r\n\r\n");
    giveToUser(debugLog());
    {
        auto second = start({QStringLiteral("/d")});
        ASSERT_TRUE(second->started());
        EXPECT_EQ(runUntilShown(*second), 0) << second->output().toStdString();
    }
    EXPECT_EQ(ReadAll(settingsFile()), edited);
    EXPECT_FALSE(QFile::exists(debugLog())) << "the old debug log was not cleared";
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("debug.log")));
}

// The picture named on the command line opens through the bundled PNG plug-in and appears in
// the paper preview.
TEST_F(InstalledProgram, OpensAPngThroughTheBundledPlugin) {
    const QString photo = home() + QStringLiteral("/photo.png");
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    ASSERT_TRUE(picture.save(photo, "PNG"));
    giveToUser(photo);
    auto program = start({photo});
    ASSERT_TRUE(program->started());
    const auto pictureShown = [this] {
        if (!m_display.windowNames().contains(QStringLiteral("Lunavell - photo.png")))
            return false;
        const QImage screen = m_display.screenshot().convertToFormat(QImage::Format_RGB32);
        int magenta = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                magenta += screen.pixel(x, y) == qRgb(255, 0, 255);
        return magenta > 100;
    };
    EXPECT_TRUE(program->waitUntil(pictureShown)) << program->output().toStdString();
    EXPECT_FALSE(m_display.windowNames().contains(QStringLiteral("Orvanelle")))
        << "the unsupported-format warning is open";
    EXPECT_EQ(program->terminate(), 0) << program->output().toStdString();
}

// A settings file in the installed program folder that its user may write (one an
// administrator put there) is left alone: the program folder is no portable one, so the
// program keeps the user's settings in the user's folder.
TEST_F(InstalledProgram, LeavesASettingsFileInItsProgramFolderAlone) {
    const QString prepared = Installed().file(QStringLiteral("lib/quorrel/Quorrel.ini"));
    WriteAll(prepared, "[Option]\r\nCenter=1\r\n");
    giveToUser(prepared);
    {
        auto program = start({});
        ASSERT_TRUE(program->started());
        EXPECT_EQ(runUntilShown(*program), 0) << program->output().toStdString();
    }
    const QByteArray saved = ReadAll(prepared);
    QFile::remove(prepared);
    EXPECT_EQ(saved, "[Option]\r\nCenter=1\r\n");
    EXPECT_TRUE(ReadAll(settingsFile()).contains("\r\nCenter=0\r\n"));
}

// Run by root, who may write anywhere, the installed program writes nothing into its program
// folder: a first start, and a start with "/d" that writes a debug log.
TEST_F(InstalledProgram, RunByRootWritesNothingIntoItsProgramFolder) {
    const QString folder = Installed().file(QStringLiteral("lib/quorrel"));
    const auto listing = [&folder] {
        QStringList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next();
        entries.sort();
        return entries;
    };
    const QStringList before = listing();
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("/d")}}) {
        auto program = start(arguments, true);
        ASSERT_TRUE(program->started());
        EXPECT_EQ(runUntilShown(*program), 0) << program->output().toStdString();
    }
    EXPECT_EQ(listing(), before);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/portable")));
    EXPECT_TRUE(QFileInfo::exists(settingsFile()));
}

// The print command of an installed program reads the window's settings where the window
// keeps them for this user: a plug-in folder named there that holds no plug-in leaves a PNG
// without a decoder.
TEST_F(InstalledProgram, PrintCommandReadsTheUsersSettings) {
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString png = home() + QStringLiteral("/picture.png");
    ASSERT_TRUE(picture.save(png));
    giveToUser(png);
    auto dryRun = [&] {
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment(home()));
        process.start(QStringLiteral("setpriv"),
                      {QStringLiteral("--reuid=%1").arg(m_uid),
                       QStringLiteral("--regid=%1").arg(m_gid), QStringLiteral("--clear-groups"),
                       QStringLiteral("--"), Installed().file(QStringLiteral("bin/quorrel-print")),
                       QStringLiteral("--dry-run"), png});
        EXPECT_TRUE(process.waitForFinished(60000));
        return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    };
    EXPECT_EQ(dryRun().first, 0);

    for (const char* folder : {"/.config", "/.config/Quorrel"})
        giveToUser(home() + QString::fromLatin1(folder));
    WriteAll(settingsFile(), "[Option]\r\nPluginPlace=1\r\nPluginPath=" +
                                 QFile::encodeName(home()) + "/no-plugins\r\n");
    const auto [status, error] = dryRun();
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(error.contains(QStringLiteral("この形式には対応しておりません。")))
        << error.toStdString();
    EXPECT_EQ(ReadAll(settingsFile()), "[Option]\r\nPluginPlace=1\r\nPluginPath=" +
                                           QFile::encodeName(home()) + "/no-plugins\r\n");
}

// A copy of the build's program folder somewhere the user may write: a portable program that
// keeps its settings beside itself and finds the plug-ins that came with it, with no record of
// them anywhere and nothing written into the user's home.
TEST(PortableFolder, KeepsItsSettingsBesideTheExecutableAndFindsItsPlugins) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Quorrel"));
    const auto [copied, copyOutput] = RunTool(
        QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(QUORREL_BIN_DIR), program});
    ASSERT_EQ(copied, 0) << copyOutput.toStdString();
    for (const char* left : {"Quorrel.ini", "setting.ini", "debug.log"})
        QFile::remove(program + u'/' + QString::fromLatin1(left));
    const QString home = dir.filePath(QStringLiteral("home"));
    QProcessEnvironment env = ProgramEnvironment(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString settingsFile = program + QStringLiteral("/Quorrel.ini");
    {
        RunningProgram running(program + QStringLiteral("/Quorrel"), {}, env);
        ASSERT_TRUE(running.started());
        // A first start writes its settings file during start-up.
        EXPECT_TRUE(running.waitUntil([&] { return QFile::exists(settingsFile); }))
            << running.output().toStdString();
        EXPECT_EQ(running.terminate(), 0) << running.output().toStdString();
    }
    const QByteArray settings = ReadAll(settingsFile);
    EXPECT_TRUE(settings.contains("\r\nPluginPlace=0\r\nPluginPath=" + QFile::encodeName(program) +
                                  "/plugins\r\n"))
        << settings.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.config/Quorrel")));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.local/state/Quorrel")));
}

// The Debian package made from this build: its name, version, maintainer and the packages it
// depends on (the libraries computed from the binaries, and what a minimal system lacks to show
// the window in Japanese), no maintainer scripts, lintian finds nothing to report, and its
// content is the installed layout under /usr. It is made by a builder whose umask lets the
// group write (Debian 13's default for users), and is the same as anyone's: folders 0755.
TEST(DebianPackage, DependsOnItsLibrariesAndHoldsTheInstalledLayout) {
    QTemporaryDir dir;
    const auto [made, makeOutput] = RunTool(
        QStringLiteral(CPACK_COMMAND_PATH),
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
         QStringLiteral(QUORREL_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), dir.path()},
        002);
    ASSERT_EQ(made, 0) << makeOutput.toStdString();
    const QStringList packages =
        QDir(dir.path()).entryList({QStringLiteral("quorrel_2.52-1_*.deb")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1) << makeOutput.toStdString();
    const QString deb = dir.filePath(packages.front());

    auto field = [&deb](const char* name) {
        return RunTool(QStringLiteral("dpkg-deb"),
                       {QStringLiteral("-f"), deb, QString::fromLatin1(name)})
            .second.trimmed();
    };
    EXPECT_EQ(field("Package"), QStringLiteral("quorrel"));
    EXPECT_EQ(field("Version"), QStringLiteral("2.52-1"));
    EXPECT_TRUE(
        field("Maintainer").contains(QRegularExpression(QStringLiteral("^[^<]+ <[^@>]+@[^>]+>$"))))
        << field("Maintainer").toStdString();
    const QString depends = field("Depends");
    for (const char* library :
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6", "qt6-qpa-plugins",
          "libcups2", "libpng16-16", "libtiff", "libwebp", "qt6-translations-l10n",
          "fonts-noto-cjk | fonts-japanese-gothic"})
        EXPECT_TRUE(depends.contains(QString::fromLatin1(library)))
            << library << " missing from: " << depends.toStdString();
    EXPECT_EQ(field("Recommends"), QString());

    const auto [listed, control] =
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), deb});
    ASSERT_EQ(listed, 0) << control.toStdString();
    EXPECT_FALSE(control.contains(QStringLiteral("postinst"))) << control.toStdString();
    EXPECT_FALSE(control.contains(QStringLiteral("postrm"))) << control.toStdString();

    // Each entry's mode, as dpkg-deb lists it first on its line: Debian's usual ones.
    const QStringList usualModes = {QStringLiteral("drwxr-xr-x"), QStringLiteral("-rw-r--r--"),
                                    QStringLiteral("-rwxr-xr-x"), QStringLiteral("lrwxrwxrwx")};
    const auto [contentsListed, contents] =
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    ASSERT_EQ(contentsListed, 0) << contents.toStdString();
    for (const QString& line : contents.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(usualModes.contains(line.section(u' ', 0, 0))) << line.toStdString();

    // Errors and warnings only: lintian's informational notes are a maintainer's choice.
    const auto [linted, lintOutput] =
        RunTool(QStringLiteral("lintian"), {QStringLiteral("--no-tag-display-limit"), deb});
    QStringList findings;
    for (const QString& line : lintOutput.split(u'\n'))
        if (line.startsWith(QStringLiteral("E: ")) || line.startsWith(QStringLiteral("W: ")))
            findings << line;
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
    EXPECT_NE(linted, -1) << lintOutput.toStdString();

    const QString root = dir.filePath(QStringLiteral("root"));
    const auto [unpacked, unpackOutput] =
        RunTool(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb, root});
    ASSERT_EQ(unpacked, 0) << unpackOutput.toStdString();
    const QFileInfo command(root + QStringLiteral("/usr/bin/quorrel"));
    EXPECT_TRUE(command.isSymLink());
    EXPECT_EQ(command.canonicalFilePath(),
              QFileInfo(root + QStringLiteral("/usr/lib/quorrel/Quorrel")).canonicalFilePath());
    for (const char* file :
         {"usr/lib/quorrel/Rendlet.so", "usr/lib/quorrel/quorrel-plugin-host",
          "usr/lib/quorrel/plugins/ifpng.spi", "usr/lib/quorrel/plugins/iftiff.spi",
          "usr/lib/quorrel/plugins/ifwebp.spi",
          "usr/share/applications/org.quorrel.quorrel.desktop",
          "usr/share/metainfo/org.quorrel.quorrel.metainfo.xml",
          "usr/share/icons/hicolor/scalable/apps/org.quorrel.quorrel.svg"})
        EXPECT_TRUE(QFileInfo(root + u'/' + QString::fromLatin1(file)).isFile()) << file;
}

} // namespace

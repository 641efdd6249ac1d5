// Plug-ins that crash, exit, hang or exhaust memory, each in a real host process: the program
// goes on, the failure is the plug-in's usual failure, and the debug log names the plug-in.
#include "bridge/plugin_api.h"
#include "common/error_numbers.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_catalogue.h"
#include "picture/plugin_host_process.h"
#include "platform/pictures/dib.h"
#include "platform/system/debug_log.h"
#include "platform/system/error.h"
#include "platform/system/text_codec.h"
#include "plugin_folder.h"
#include "support/case_name.h"
#include "support/process_memory.h"
#include "support/process_table.h"
#include "support/program_folder.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::PluginFolder;

namespace {

using namespace std::chrono_literals;

struct FaultCase {
    const char* name;
    const char* fault;  // the scripted variant is <fault>_in_info or <fault>_in_picture
    const char* ending; // what the debug log says happened
    std::chrono::milliseconds limit; // the time the host gets
};

// The endless loop is stopped after a second and a half; the others end by themselves, the
// allocation at 256 MiB of address space (under the sanitizers, at their resident-size
// limit, which takes longer to reach).
const FaultCase FaultCases[] = {
    {"Segfault", "segfault", "異常終了しました", 60s},
    {"Exit3", "exit", "終了コード 3 で終了しました", 60s},
    {"EndlessLoop", "loop", "応答しなかったため、停止しました", 1500ms},
    {"EndlessAllocation", "alloc", "異常終了しました", 60s},
};

PluginHostLimits TestLimits(std::chrono::milliseconds limit) {
    PluginHostLimits limits;
    limits.catalogue = limit;
    limits.picture = limit;
    limits.addressSpace = std::uint64_t{256} << 20;
    return limits;
}

// A debug log in debug mode, in a folder of its own.
class TestLog {
  public:
    TestLog() : log(dir.path() + u'/') { log.DebugMode = 1; }
    QString text() const {
        QFile file(log.path());
        return file.open(QIODevice::ReadOnly) ? FromSystemText(file.readAll()) : QString();
    }
    QTemporaryDir dir;
    DebugLog log;
};

class FailingPluginInScan : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FailingPluginInScan, IsErrorFiveWithTheRowsBeforeItAndALogEntry) {
    PluginFolder folder;
    folder.addScripted(QStringLiteral("pic"), QStringLiteral("a.spi"));
    folder.addScripted(QString::fromUtf8(GetParam().fault) + QStringLiteral("_in_info"),
                       QStringLiteral("b.spi"));
    folder.addScripted(QStringLiteral("png"), QStringLiteral("c.spi"));
    TestLog log;
    HostPluginCalls calls(QStringLiteral(QUORREL_BIN_DIR), &log.log, TestLimits(GetParam().limit));

    PluginCatalogue catalogue;
    std::int32_t error = 0;
    try {
        catalogue.BuildPluginTable(folder.path(), calls);
    } catch (const Error& e) {
        error = e.number();
    }
    EXPECT_EQ(error, ErrorNumber::InvalidArgument);
    ASSERT_EQ(catalogue.PluginTable.size(), 1u);
    EXPECT_EQ(catalogue.PluginTable[0].fileName, QStringLiteral("a.spi"));
    const QString entry = log.text();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("プラグイン b.spi の GetPluginInfo() は、")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QString::fromUtf8(GetParam().ending))) << entry.toStdString();

    // The next scan, without the failing plug-in, is a normal one.
    PluginFolder next;
    next.addScripted(QStringLiteral("png"), QStringLiteral("c.spi"));
    catalogue.BuildPluginTable(next.path(), calls);
    ASSERT_EQ(catalogue.PluginTable.size(), 1u);
    EXPECT_EQ(catalogue.PluginTable[0].extension, QStringLiteral("png"));
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingPluginInScan, ::testing::ValuesIn(FaultCases), CaseName());

class FailingPluginInGetPicture : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FailingPluginInGetPicture, HandsBackNoPictureAndTheNextPictureLoads) {
    PluginFolder folder;
    folder.addScripted(QString::fromUtf8(GetParam().fault) + QStringLiteral("_in_picture"),
                       QStringLiteral("bad.spi"));
    folder.addFile(QStringLiteral("picture.pic"), "any bytes");
    TestLog log;
    HostPluginCalls calls(QStringLiteral(QUORREL_BIN_DIR), &log.log, TestLimits(GetParam().limit));

    PluginBlock info;
    PluginBlock bits;
    EXPECT_EQ(calls.Load(folder.file(QStringLiteral("bad.spi")), PluginUse::Picture)
                  ->GetPicture(folder.file(QStringLiteral("picture.pic")), 0, info, bits),
              RENDLET_EXPORT_MISSING);
    EXPECT_FALSE(info) << "no block handed back";
    EXPECT_FALSE(bits);
    const QString entry = log.text();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("プラグイン bad.spi の GetPicture() は、")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QString::fromUtf8(GetParam().ending))) << entry.toStdString();

    // The next picture, through a sound plug-in, loads.
    const QString png = folder.file(QStringLiteral("next.png"));
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(image.save(png, "png"));
    EXPECT_EQ(calls.Load(QStringLiteral(QUORREL_BIN_DIR "/plugins/ifpng.spi"), PluginUse::Picture)
                  ->GetPicture(png, 0, info, bits),
              0);
    ASSERT_TRUE(info);
    ASSERT_TRUE(bits);
    EXPECT_EQ(static_cast<const ::BitmapInfoHeader*>(info.data())->biWidth, 3);
    EXPECT_EQ(static_cast<const unsigned char*>(bits.data())[0], 30) << "blue of the first pixel";
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingPluginInGetPicture, ::testing::ValuesIn(FaultCases),
                         CaseName());

class ForkingPlugin : public ::testing::TestWithParam<FaultCase> {};

// A plug-in that starts a child, which holds the answer pipe open, and then crashes or hangs:
// the call ends by the host's death or by the time limit (two seconds at most), as the log
// says, and neither the host nor the child nor anything else of the host's group lives on.
TEST_P(ForkingPlugin, EndsTheCallAndLeavesNoProcess) {
    PluginFolder folder;
    folder.addScripted(QString::fromUtf8(GetParam().fault), QStringLiteral("fork.spi"));
    folder.addFile(QStringLiteral("picture.pic"), "");
    TestLog log;
    HostPluginCalls calls(QStringLiteral(QUORREL_BIN_DIR), &log.log, TestLimits(GetParam().limit));
    PluginBlock info;
    PluginBlock bits;
    EXPECT_EQ(calls.Load(folder.file(QStringLiteral("fork.spi")), PluginUse::Picture)
                  ->GetPicture(folder.file(QStringLiteral("picture.pic")), 0, info, bits),
              RENDLET_EXPORT_MISSING);
    const QString entry = log.text();
    EXPECT_TRUE(entry.contains(QString::fromUtf8(GetParam().ending))) << entry.toStdString();
    const std::vector<pid_t> pids =
        quorrel::test::NumbersIn(folder.file(QStringLiteral("picture.pic")));
    ASSERT_EQ(pids.size(), 2u) << "the plug-in names the host and its child";
    EXPECT_TRUE(quorrel::test::AllEndWithin(pids, 2000));
    const std::vector<pid_t> left = quorrel::test::LivingGroupMembers(pids[0]);
    EXPECT_TRUE(left.empty());
    for (pid_t pid : left) // so that a failure leaves nothing running either
        kill(pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Faults, ForkingPlugin,
                         ::testing::Values(FaultCase{"Crash", "forking_crash", "異常終了しました",
                                                     2s},
                                           FaultCase{"Hang", "forking_hang",
                                                     "応答しなかったため、停止しました", 1500ms}),
                         CaseName());

// At start-up with "/d": the start-up's error report, and the log names the plug-in.
TEST(FailingPluginAtStartUp, ShowsTheStartUpErrorReportAndLogsThePlugin) {
    quorrel::test::ProgramFolder program;
    ASSERT_TRUE(quorrel::test::AddPluginParts(program.path()));
    PluginFolder folder;
    folder.addScripted(QStringLiteral("pic"), QStringLiteral("a.spi"));
    folder.addScripted(QStringLiteral("segfault_in_info"), QStringLiteral("crash.spi"));
    program.writeSettings("PluginPlace=1\r\nPluginPath=" + folder.path().toUtf8());

    FrmMain& w = program.window();
    ASSERT_TRUE(w.Form_Load({QStringLiteral("/d")}));
    QStringList report;
    for (const auto& shown : program.messages().shown)
        if (shown.text.contains(QStringLiteral("Form_Load()")))
            report = shown.text.split(QStringLiteral("\r\n"));
    ASSERT_FALSE(report.isEmpty()) << "no start-up error report";
    EXPECT_EQ(report.value(2), QStringLiteral("エラー番号 : 5"));
    ASSERT_EQ(w.catalogue().PluginTable.size(), 1u);
    EXPECT_EQ(w.catalogue().PluginTable[0].fileName, QStringLiteral("a.spi"));
    EXPECT_TRUE(FromSystemText(program.read(QStringLiteral("debug.log")))
                    .contains(QStringLiteral("プラグイン crash.spi の GetPluginInfo() は、")));
}

// The tampering plug-ins' picture: 2048 x 1536 pixels, 24 bits each, its pixel block in the
// host's shared memory file.
constexpr std::size_t TamperingPictureBytes = std::size_t{2048} * 3 * 1536;

// The file of this process's mapping that holds an address ("" when no file does), from
// /proc/self/maps.
std::string MappedFileAt(const void* address) {
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &from, &to) == 2 && from <= at &&
            at < to) {
            const std::size_t path = line.find('/');
            return path == std::string::npos ? std::string() : line.substr(path);
        }
    }
    return {};
}

// After the host has answered, whatever else holds the shared memory file (the host itself, or
// a process the plug-in started) cuts it to nothing and overwrites all it holds. The pixel block
// this process was handed is the file's own pages, not a copy of them; it keeps its size, the
// picture is made and both blocks are given back. A block mapped from a file that can be cut
// short would end this test with SIGBUS.
TEST(SharedPictureFile, BlocksStayWholeWhenTheFileIsCutAndOverwrittenAfterTheAnswer) {
    PluginFolder folder;
    folder.addScripted(QStringLiteral("tampering_names_itself"), QStringLiteral("t.spi"));
    folder.addFile(QStringLiteral("pid.tmp"), "");
    TestLog log;
    HostPluginCalls calls(QStringLiteral(QUORREL_BIN_DIR), &log.log, TestLimits(60s));
    const auto session = calls.Load(folder.file(QStringLiteral("t.spi")), PluginUse::Picture);
    PluginBlock info;
    PluginBlock bits;
    ASSERT_EQ(session->GetPicture(folder.file(QStringLiteral("pid.tmp")), 0, info, bits), 0);
    ASSERT_TRUE(info);
    ASSERT_TRUE(bits);
    EXPECT_EQ(MappedFileAt(bits.data()).rfind("/memfd:quorrel-plugin-picture", 0), 0u)
        << "the pixel block lies in " << MappedFileAt(bits.data());
    EXPECT_EQ(MappedFileAt(info.data()), "") << "the header block is a copy of this process's";

    QFile pidFile(folder.file(QStringLiteral("pid.tmp")));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const QByteArray shared = "/proc/" + pidFile.readAll().trimmed() + "/fd/5";
    const int file = open(shared.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(file, 0) << shared.constData();
    (void)ftruncate(file, 0);
    struct stat status = {};
    ASSERT_EQ(fstat(file, &status), 0);
    const std::vector<char> scribble(static_cast<std::size_t>(status.st_size), '\xff');
    EXPECT_EQ(pwrite(file, scribble.data(), scribble.size(), 0),
              static_cast<ssize_t>(scribble.size()));
    close(file);

    EXPECT_GE(bits.size(), TamperingPictureBytes);
    BitmapInfoRecord record;
    record.CopyFrom(info.data(), info.size());
    const auto picture = DibToPicture(bits.data(), bits.size(), record);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image().size(), QSize(2048, 1536));
    info.reset();
    bits.reset();
}

struct ForgedCase {
    const char* name;
    const char* plugin;  // a forging_* variant
    std::int32_t result; // what GetPicture answers
    bool picture;        // whether a picture is made of the blocks
    const char* logged;  // what the debug log says about the call
};

// A forged answer is refused, or taken for no more than the picture it describes, before this
// process maps or reads anything of the block it claims.
const ForgedCase ForgedCases[] = {
    {"HeaderPastTheFile", "forging_header_past_the_file", RENDLET_EXPORT_MISSING, false,
     "不正な応答を返しました"},
    {"PictureBeyondTheLimit", "forging_huge_picture", 0, false, "大きすぎるビットマップ"},
    {"HugeBlockOfASmallPicture", "forging_huge_block", 0, true, nullptr},
};

class ForgedPictureAnswer : public ::testing::TestWithParam<ForgedCase> {};

TEST_P(ForgedPictureAnswer, CostsThisProcessNextToNothing) {
    PluginFolder folder;
    folder.addScripted(QString::fromUtf8(GetParam().plugin), QStringLiteral("f.spi"));
    folder.addFile(QStringLiteral("any.tmp"), "");
    TestLog log;
    HostPluginCalls calls(QStringLiteral(QUORREL_BIN_DIR), &log.log, TestLimits(60s));
    const auto session = calls.Load(folder.file(QStringLiteral("f.spi")), PluginUse::Picture);
    PluginBlock info;
    PluginBlock bits;
    const std::int64_t before = test::StatusBytes("self", "VmRSS");
    EXPECT_EQ(session->GetPicture(folder.file(QStringLiteral("any.tmp")), 0, info, bits),
              GetParam().result);
    EXPECT_LT(test::StatusBytes("self", "VmRSS") - before, std::int64_t{50} << 20);

    BitmapInfoRecord record;
    if (info)
        record.CopyFrom(info.data(), info.size());
    const auto picture = bits ? DibToPicture(bits.data(), bits.size(), record) : nullptr;
    ASSERT_EQ(picture != nullptr, GetParam().picture);
    if (picture) {
        EXPECT_EQ(picture->Image().size(), QSize(16, 16));
        EXPECT_EQ(picture->Image().pixel(15, 15), qRgb(3, 2, 1));
    }
    EXPECT_LT(test::StatusBytes("self", "VmRSS") - before, std::int64_t{50} << 20);
    const QString entry = log.text();
    if (GetParam().logged) {
        EXPECT_TRUE(entry.startsWith(QStringLiteral("プラグイン f.spi の GetPicture() は、")))
            << entry.toStdString();
        EXPECT_TRUE(entry.contains(QString::fromUtf8(GetParam().logged))) << entry.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ForgedPictureAnswer, ::testing::ValuesIn(ForgedCases),
                         CaseName());

} // namespace

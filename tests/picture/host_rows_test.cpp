// A plug-in's bitmap made into the program's picture band by band: in this process, through
// the plug-in host with the rows read out of the host's memory, and through the host's shared
// memory file. The pixels are those that Qt reads from the same bitmap written as a BMP file;
// the plug-in's bitmap is given back as the picture is made, so that the two never both exist
// in full; and what else writes the shared file after the answer does not reach the picture.
#include "picture/load_picture_with_plugin.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_host_process.h"
#include "picture/rendlet_binding.h"
#include "platform/pictures/dib.h"
#include "plugin_folder.h"
#include "support/bounded_wait.h"
#include "support/process_memory.h"
#include "support/sanitizer.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace quorrel;
using quorrel::test::PluginFolder;

namespace {

using namespace std::chrono_literals;

// A bitmap as the described test plug-in makes it: a 40-byte header, a colour table for 1, 4
// and 8 bits, rows filled with a pattern of 251 bytes (so that no two rows are alike).
struct Bitmap {
    int bitCount;
    int width;
    int height; // negative: top-down

    std::size_t colours() const { return bitCount <= 8 ? std::size_t{1} << bitCount : 0; }
    std::size_t stride() const {
        return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
    }
    std::size_t rowBytes() const { return stride() * static_cast<std::size_t>(std::abs(height)); }

    static std::vector<std::uint8_t> Bytes(std::size_t count, std::uint32_t seed) {
        std::vector<std::uint8_t> bytes(count);
        for (std::uint8_t& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(seed >> 16);
        }
        return bytes;
    }
    std::vector<std::uint8_t> table() const {
        std::vector<std::uint8_t> entries = Bytes(colours() * 4, 7);
        for (std::size_t i = 3; i < entries.size(); i += 4)
            entries[i] = 0;
        return entries;
    }
    std::vector<std::uint8_t> pattern() const { return Bytes(251, 11); }

    static QByteArray Hex(const std::vector<std::uint8_t>& bytes) {
        QByteArray text;
        for (const std::uint8_t b : bytes)
            text += ' ' + QByteArray::number(b, 16);
        return text;
    }
    // The description the plug-in reads.
    QByteArray description() const {
        return QByteArray::number(0) + ' ' + QByteArray::number(qulonglong{40} + table().size()) +
               ' ' + QByteArray::number(qulonglong(rowBytes())) + "\n40 " +
               QByteArray::number(width) + ' ' + QByteArray::number(height) + ' ' +
               QByteArray::number(bitCount) + " 0 0\nafter-header" + Hex(table()) + "\nbits" +
               Hex(pattern()) + '\n';
    }
    // The same bitmap as a BMP file.
    QByteArray bmpFile() const {
        const std::vector<std::uint8_t> entries = table();
        const std::vector<std::uint8_t> repeated = pattern();
        QByteArray info(40, '\0');
        const auto put32 = [](QByteArray& to, int at, std::uint32_t v) {
            std::memcpy(to.data() + at, &v, 4);
        };
        put32(info, 0, 40);
        put32(info, 4, static_cast<std::uint32_t>(width));
        put32(info, 8, static_cast<std::uint32_t>(height));
        info[12] = 1;
        info[14] = static_cast<char>(bitCount);
        info.append(reinterpret_cast<const char*>(entries.data()), qsizetype(entries.size()));
        QByteArray file(14, '\0');
        file[0] = 'B';
        file[1] = 'M';
        put32(file, 2, static_cast<std::uint32_t>(14 + info.size() + qsizetype(rowBytes())));
        put32(file, 10, static_cast<std::uint32_t>(14 + info.size()));
        file += info;
        QByteArray rows(qsizetype(rowBytes()), '\0');
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<char>(repeated[std::size_t(i) % repeated.size()]);
        return file + rows;
    }
};

enum class Way { InProcess, HostMemory, HostFile };

const char* WayName(Way way) {
    switch (way) {
    case Way::InProcess:
        return "InProcess";
    case Way::HostMemory:
        return "HostMemory";
    case Way::HostFile:
        return "HostFile";
    }
    return "";
}

// The described plug-in, loaded the given way.
class DescribedBitmap {
  public:
    explicit DescribedBitmap(Way way)
        : m_inProcess(ProgramRendlet(QStringLiteral(QUORREL_BIN_DIR))) {
        PluginHostLimits limits;
        limits.readHostMemory = way == Way::HostMemory;
        m_host =
            std::make_unique<HostPluginCalls>(QStringLiteral(QUORREL_BIN_DIR), nullptr, limits);
        PluginCalls& calls = way == Way::InProcess ? static_cast<PluginCalls&>(m_inProcess)
                                                   : static_cast<PluginCalls&>(*m_host);
        session = calls.Load(QStringLiteral(SCRIPTED_PLUGIN_DIR "/described_dsc.spi"),
                             PluginUse::Picture);
    }
    std::shared_ptr<Picture> Load(const Bitmap& bitmap, PictureDepth depth = PictureDepth::Screen) {
        const QString path = m_dir.filePath(QStringLiteral("picture.dsc"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bitmap.description());
        file.close();
        return LoadPictureWithPlugin(*session, path, depth);
    }
    std::unique_ptr<PluginSession> session;

  private:
    QTemporaryDir m_dir;
    InProcessPluginCalls m_inProcess;
    std::unique_ptr<HostPluginCalls> m_host;
};

// The status of this process's shared memory file with a plug-in host (there is one while a
// session lives); false when there is none.
bool SharedFileStatus(struct stat& status) {
    DIR* fds = opendir("/proc/self/fd");
    bool found = false;
    while (dirent* entry = fds ? readdir(fds) : nullptr) {
        char target[256] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        if (readlink(link.c_str(), target, sizeof target - 1) > 0 &&
            std::strncmp(target, "/memfd:quorrel-plugin-picture", 29) == 0 &&
            stat(link.c_str(), &status) == 0) {
            found = true;
            break;
        }
    }
    if (fds)
        closedir(fds);
    return found;
}

// The start time of a process, in clock ticks since boot; 0 when it is not there.
unsigned long long StartTime(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    // After the name come the state (the third field) and, at the 22nd, the start time.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long start = 0;
    fields >> start;
    return start;
}

// The plug-in host this process started last: its youngest child that runs the host's
// executable; empty when there is none.
std::string LatestHost() {
    std::string latest;
    const std::string self = std::to_string(getpid());
    std::ifstream children("/proc/self/task/" + self + "/children");
    for (std::string pid; children >> pid;) {
        char target[4096] = {};
        const std::string exe = "/proc/" + pid + "/exe";
        if (readlink(exe.c_str(), target, sizeof target - 1) > 0 &&
            std::string(target).ends_with("/quorrel-plugin-host") &&
            (latest.empty() || StartTime(pid) >= StartTime(latest)))
            latest = pid;
    }
    return latest;
}

// Whether the system lets this process read the memory of a process it started, as the host's
// rows are read (where it does not, they come through the shared file).
bool MayReadAChildsMemory() {
    static const bool may = [] {
        static std::uint8_t mark = 1;
        const pid_t child = fork();
        if (child == 0) {
            pause();
            _exit(0);
        }
        if (child < 0)
            return false;
        std::uint8_t read = 0;
        const iovec local{&read, 1};
        const iovec remote{&mark, 1};
        const bool readable = process_vm_readv(child, &local, 1, &remote, 1, 0) == 1;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return readable && read == mark;
    }();
    return may;
}

struct RowsCase {
    const char* name;
    Bitmap bitmap;
};

// Odd widths, rows bottom-up and top-down, several bands of rows each.
const RowsCase RowsCases[] = {
    {"Rgb24BottomUp", {24, 1001, 300}},  {"Rgb24TopDown", {24, 1001, -300}},
    {"Rgb32", {32, 777, 150}},           {"Indexed8", {8, 1003, 200}},
    {"Indexed4TopDown", {4, 999, -130}}, {"Indexed1", {1, 1001, 257}},
};

void PrintTo(const RowsCase& each, std::ostream* out) {
    *out << each.name;
}
void PrintTo(Way way, std::ostream* out) {
    *out << WayName(way);
}

class BandedRows : public ::testing::TestWithParam<std::tuple<RowsCase, Way, PictureDepth>> {};

// The picture's pixels, the screen's or 8-bit RGB, are those of the bitmap either way.
TEST_P(BandedRows, GiveThePixelsOfTheBitmap) {
    if (std::get<1>(GetParam()) == Way::HostMemory && !MayReadAChildsMemory())
        GTEST_SKIP() << "the system does not let one process read another's memory";
    const Bitmap& bitmap = std::get<0>(GetParam()).bitmap;
    const PictureDepth depth = std::get<2>(GetParam());
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(bitmap.bmpFile(), "BMP"));
    DescribedBitmap plugin(std::get<1>(GetParam()));
    const std::shared_ptr<Picture> picture = plugin.Load(bitmap, depth);
    ASSERT_TRUE(picture);
    const QImage& image = picture->Image();
    EXPECT_EQ(image.format(),
              depth == PictureDepth::Screen ? QImage::Format_RGB32 : QImage::Format_RGB888);
    ASSERT_EQ(image.size(), expected.size());
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRgb(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)),
                     qBlue(image.pixel(x, y))) != qRgb(qRed(expected.pixel(x, y)),
                                                       qGreen(expected.pixel(x, y)),
                                                       qBlue(expected.pixel(x, y))) &&
                wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << image.pixel(x, y)
                              << " instead of " << expected.pixel(x, y);
    EXPECT_EQ(wrong, 0);
    // Of the rows, nothing stays in the shared file: those read out of the host's memory never
    // went there, those copied there were cut out behind the reading.
    struct stat shared = {};
    if (std::get<1>(GetParam()) != Way::InProcess) {
        ASSERT_TRUE(SharedFileStatus(shared));
        EXPECT_LT(shared.st_blocks * 512, 64 * 1024);
        if (std::get<1>(GetParam()) == Way::HostFile)
            EXPECT_GE(std::uint64_t(shared.st_size), bitmap.rowBytes());
        else
            EXPECT_LT(std::uint64_t(shared.st_size), bitmap.rowBytes());
    }
}

// The screen's depth keeps the names the cases have always had; 8-bit RGB adds "InRgb24".
std::string DepthName(PictureDepth depth) {
    return depth == PictureDepth::Screen ? "" : "InRgb24";
}

INSTANTIATE_TEST_SUITE_P(
    Depths, BandedRows,
    ::testing::Combine(::testing::ValuesIn(RowsCases),
                       ::testing::Values(Way::InProcess, Way::HostMemory, Way::HostFile),
                       ::testing::Values(PictureDepth::Screen, PictureDepth::Rgb24)),
    [](const ::testing::TestParamInfo<std::tuple<RowsCase, Way, PictureDepth>>& each) {
        return std::string(std::get<0>(each.param).name) + WayName(std::get<1>(each.param)) +
               DepthName(std::get<2>(each.param));
    });

class HostWays : public ::testing::TestWithParam<std::tuple<Way, PictureDepth>> {};

// A 4000 x 3000 picture (34 MiB of 24-bit rows; 46 MiB as the screen's picture, 34 MiB in 8-bit
// RGB): this process grows by the picture and little more, and the host gives the plug-in's
// bitmap back as the rows are read, without waiting for its next request.
TEST_P(HostWays, PictureTakesLittleMoreThanItsOwnMemory) {
#ifdef QUORREL_TEST_ASAN
    GTEST_SKIP() << "the sanitizer's shadow memory and quarantine make resident sizes meaningless";
#endif
    const Bitmap bitmap{24, 4000, 3000};
    const PictureDepth depth = std::get<1>(GetParam());
    const bool screen = depth == PictureDepth::Screen;
    // Beyond the picture itself: the bands being read, which 8-bit RGB holds to an eighth of
    // the bitmap.
    const auto bitmapBytes = static_cast<std::int64_t>(bitmap.rowBytes());
    const std::int64_t pictureBytes = std::int64_t{4000} * 3000 * (screen ? 4 : 3);
    const std::int64_t beyond = screen ? bitmapBytes / 2 : bitmapBytes / 8;
    DescribedBitmap plugin(std::get<0>(GetParam()));
    const std::string host = LatestHost();
    ASSERT_FALSE(host.empty());
    // The host's own libraries and the plug-in, before the picture: what the host holds beyond
    // them is what is left of the bitmap.
    const std::int64_t hostBefore = test::StatusBytes(host, "VmRSS");
    ASSERT_GT(hostBefore, 0);
    test::ResetPeak();
    const std::int64_t before = test::StatusBytes("self", "VmHWM");
    ASSERT_GT(before, 0);
    std::shared_ptr<Picture> picture = plugin.Load(bitmap, depth);
    ASSERT_TRUE(picture);
    const std::int64_t growth = test::StatusBytes("self", "VmHWM") - before;
    EXPECT_LT(growth, pictureBytes + beyond)
        << "this process's peak grew by " << growth / 1048576 << " MiB";

    std::int64_t hostHolds = 0;
    test::WaitUntil(
        [&] {
            hostHolds = test::StatusBytes(host, "VmRSS") - hostBefore;
            return hostHolds < bitmapBytes / 2;
        },
        10000);
    EXPECT_LT(hostHolds, bitmapBytes / 2)
        << "the host still holds " << hostHolds / 1048576 << " MiB of the bitmap";
}

INSTANTIATE_TEST_SUITE_P(Ways, HostWays,
                         ::testing::Combine(::testing::Values(Way::HostMemory, Way::HostFile),
                                            ::testing::Values(PictureDepth::Screen,
                                                              PictureDepth::Rgb24)),
                         [](const ::testing::TestParamInfo<std::tuple<Way, PictureDepth>>& each) {
                             return std::string(WayName(std::get<0>(each.param))) +
                                    DepthName(std::get<1>(each.param));
                         });

// A process of the host's group overwrites everything past the header in the shared file,
// again and again, from the plug-in's call on: the picture has the plug-in's pixels all the same.
TEST(SharedPictureFile, WritesAfterTheAnswerDoNotReachThePicture) {
    if (!MayReadAChildsMemory())
        GTEST_SKIP() << "the system does not let one process read another's memory: the rows "
                        "come through the shared file";
    PluginFolder folder;
    folder.addScripted(QStringLiteral("tampering_scribbles"), QStringLiteral("t.spi"));
    folder.addFile(QStringLiteral("pid.tmp"), "");
    HostPluginCalls calls(QStringLiteral(QUORREL_BIN_DIR), nullptr);
    const auto session = calls.Load(folder.file(QStringLiteral("t.spi")), PluginUse::Picture);
    const std::shared_ptr<Picture> picture =
        LoadPictureWithPlugin(*session, folder.file(QStringLiteral("pid.tmp")));
    ASSERT_TRUE(picture);
    const QImage& image = picture->Image();
    ASSERT_EQ(image.size(), QSize(2048, 1536));
    // The plug-in's rows, bottom-up, byte i of them i % 251.
    const std::size_t stride = 2048 * 3;
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
        const std::size_t row = std::size_t(image.height() - 1 - y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            const std::size_t at = row + std::size_t(x) * 3;
            const QRgb expected = qRgb(int((at + 2) % 251), int((at + 1) % 251), int(at % 251));
            if (image.pixel(x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << image.pixel(x, y)
                              << " instead of " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Rows that say which bands were read and given back, and that cannot be had from one band on.
class RecordedRows final : public DibRows {
  public:
    RecordedRows(std::vector<std::uint8_t> bytes, std::size_t failFrom)
        : m_bytes(std::move(bytes)), m_failFrom(failFrom) {}
    std::size_t size() const override { return m_bytes.size(); }
    const std::uint8_t* Read(std::size_t offset, std::size_t length, RowRoom& room) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_read.emplace_back(offset, length);
        if (offset >= m_failFrom)
            return nullptr;
        std::uint8_t* to = room.Get(length);
        std::memcpy(to, m_bytes.data() + offset, length);
        return to;
    }
    void Release(std::size_t offset, std::size_t length) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        released.emplace_back(offset, length);
        EXPECT_NE(std::find(m_read.begin(), m_read.end(), std::pair{offset, length}), m_read.end())
            << "given back before it was read: " << offset;
    }
    std::vector<std::pair<std::size_t, std::size_t>> released;

  private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_failFrom;
    std::mutex m_mutex;
    std::vector<std::pair<std::size_t, std::size_t>> m_read;
};

BitmapInfoRecord HeaderOf(const Bitmap& bitmap) {
    const QByteArray file = bitmap.bmpFile();
    BitmapInfoRecord record;
    record.CopyFrom(file.constData() + 14, 40);
    return record;
}

// Every byte of the rows is read once and given back once, each band after it was read.
TEST(DibRowsInBands, EveryBandIsGivenBackOnceAfterItWasRead) {
    const Bitmap bitmap{24, 1001, 300};
    RecordedRows rows(Bitmap::Bytes(bitmap.rowBytes(), 3), SIZE_MAX);
    ASSERT_TRUE(DibToPicture(rows, HeaderOf(bitmap)));
    std::sort(rows.released.begin(), rows.released.end());
    std::size_t next = 0;
    for (const auto& [offset, length] : rows.released) {
        EXPECT_EQ(offset, next);
        next = offset + length;
    }
    EXPECT_EQ(next, bitmap.rowBytes());
    EXPECT_GT(rows.released.size(), 1u);
}

// A band that cannot be had (the host has ended, say) gives no picture.
TEST(DibRowsInBands, ABandThatCannotBeReadGivesNoPicture) {
    const Bitmap bitmap{24, 1001, 300};
    RecordedRows rows(Bitmap::Bytes(bitmap.rowBytes(), 3), bitmap.rowBytes() / 2);
    EXPECT_EQ(DibToPicture(rows, HeaderOf(bitmap)), nullptr);
}

} // namespace

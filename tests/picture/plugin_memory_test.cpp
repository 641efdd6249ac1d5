// How much memory a bundled plug-in holds while it decodes a large picture: the bitmap it hands
// back and little more, with neither the file's bytes nor a second picture beside it.
#include "bundled_plugin_calls.h"
#include "support/case_name.h"
#include "support/process_memory.h"
#include "support/sanitizer.h"
#include "tiff_fixture.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorrel::test;

namespace {

// A picture of noise, which no format compresses much.
QImage Noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = random.generate() | 0xFF000000u;
    }
    return image;
}

bool WriteFixture(const QString& path, const char* format, const QImage& image) {
    if (QByteArray(format) == "tiff")
        return WriteRgbTiff(QFile::encodeName(path).constData(), image.constBits(),
                            static_cast<uint32_t>(image.width()),
                            static_cast<uint32_t>(image.height()), 1, 0) == 0;
    QImageWriter writer(path, format);
    writer.setQuality(95);
    return writer.write(image.convertToFormat(QImage::Format_RGB32));
}

// In a child process: decodes a small picture first (so that the libraries are in memory),
// then the large one, and answers by how many KiB the process's peak rose above what it held
// right before the large decode; -1 when a decode failed or the peak cannot be reset.
long PeakGrowthKib(const char* plugin, const QString& small, const QString& large) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        long answer = -1;
        LoadedPlugin held(plugin);
        Decoded warm;
        Decode(plugin, small, warm);
        if (warm.result == 0 && ResetPeak()) {
            const std::int64_t before = StatusBytes("self", "VmRSS");
            Decoded d;
            Decode(plugin, large, d);
            if (d.result == 0)
                answer = static_cast<long>((StatusBytes("self", "VmHWM") - before) / 1024);
        }
        [[maybe_unused]] const auto written = write(pipeEnds[1], &answer, sizeof answer);
        _exit(0);
    }
    close(pipeEnds[1]);
    long answer = -1;
    if (read(pipeEnds[0], &answer, sizeof answer) != sizeof answer)
        answer = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return answer;
}

struct MemoryCase {
    const char* name;
    const char* plugin;
    const char* format;
};

class PluginDecodeMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(PluginDecodeMemory, HoldsTheBitmapAndLittleMore) {
#ifdef QUORREL_TEST_ASAN
    GTEST_SKIP() << "resident sizes mean nothing under AddressSanitizer";
#endif
    const MemoryCase& c = GetParam();
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small"));
    const QString large = dir.filePath(QStringLiteral("large"));
    const int width = 4000, height = 3000;
    ASSERT_TRUE(WriteFixture(small, c.format, Noise(64, 48)));
    ASSERT_TRUE(WriteFixture(large, c.format, Noise(width, height)));
    const long bitmapKib = (static_cast<long>(width) * 3 + 3) / 4 * 4 * height / 1024;
    const long fileKib = static_cast<long>(QFile(large).size() / 1024);
    // The file must be large enough that holding it beside the bitmap would show.
    ASSERT_GT(fileKib, 8 * 1024);

    const long growth = PeakGrowthKib(c.plugin, small, large);
    ASSERT_GE(growth, 0) << "the decode failed";
    EXPECT_LE(growth, bitmapKib + 4 * 1024)
        << "bitmap " << bitmapKib << " KiB, file " << fileKib << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginDecodeMemory,
                         ::testing::Values(MemoryCase{"TiffStrips", "iftiff.spi", "tiff"},
                                           MemoryCase{"WebpLossy", "ifwebp.spi", "webp"}),
                         CaseName());

} // namespace

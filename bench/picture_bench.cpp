// Picture loading and the preview on a large photo, run by hand:
//   build/bench/picture_bench [--benchmark_filter=...]
// Peak memory of holding the photo, against the process without it:
//   QUORREL_BENCH_PHOTO=photo.jpg /usr/bin/time -f %M build/bench/picture_bench
//     --benchmark_filter=HeldMemory    (and --benchmark_filter=ReadFile)
// A 6000 x 4000 JPEG is made in a temporary folder at start. The figures compare the
// program's own path from OpenFile to a painted preview with djpeg's full decode of the same
// file, and one width-slider step (layout and repaint) with one paint of the cached preview.
#include "app/frm_main.h"
#include "app/services.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "layout/window_layout.h"
#include "picture/early_decode.h"
#include "platform/dialogs/message_boxes.h"
#include "platform/pictures/jpeg_pixels.h"
#include "platform/pictures/picture_file.h"
#include "platform/qt_folder_browser.h"
#include "platform/qt_open_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <memory>

using namespace quorrel;

namespace {

class SilentMessageBoxes : public MessageBoxes {
  public:
    void Show(const QString& text, const QString&, MessageIcon) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
};

// A photo-like picture: smooth colour fields with fine grain, which makes a JPEG of a few
// megabytes, as a camera does.
QString MakePhoto(const QString& folder, int width, int height) {
    QImage photo(width, height, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(64u));
            const double u = double(x) / width, v = double(y) / height;
            row[x] = qRgb(int(120 + 100 * std::sin(6 * u + 2 * v)) + grain / 2,
                          int(110 + 90 * std::cos(5 * v - 3 * u)) + grain / 3,
                          int(100 + 80 * std::sin(9 * u * v)) + grain / 2);
        }
    }
    QString path = folder + QStringLiteral("/photo.jpg");
    photo.save(path, "JPEG", 90);
    return path;
}

struct Setup {
    QTemporaryDir dir;
    QString photo;
    Services services;
    std::unique_ptr<FrmMain> window;

    Setup() {
        // QUORREL_BENCH_PHOTO names a photo to use instead (so that a memory measurement of
        // the process does not include making one).
        photo = qEnvironmentVariable("QUORREL_BENCH_PHOTO");
        if (photo.isEmpty())
            photo = MakePhoto(dir.path(), 6000, 4000);
        services.executablePath = dir.filePath(QStringLiteral("Quorrel"));
        services.messageBoxes = std::make_unique<SilentMessageBoxes>();
        services.folderBrowser = std::make_unique<QtFolderBrowser>();
        services.openDialogs = std::make_unique<QtOpenDialogs>();
        services.endProgram = [] {};
        UseRealPrinting(services);
        window = std::make_unique<FrmMain>(services);
        // A4 portrait at half size, as the paper preview leaves it.
        FrmMain& w = *window;
        w.layout().model().ShowPaper({210, 297, 9, 1});
        w.show();
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// Paints the paper with the picture on it, as the screen would.
void PaintPaper(FrmMain& w) {
    static QImage canvas(w.picPaper()->size(), QImage::Format_RGB32);
    w.picPaper()->render(&canvas);
    benchmark::DoNotOptimize(canvas.bits());
}

void BM_OpenToPaintedPreview(benchmark::State& state) {
    Setup& s = TheSetup();
    for (auto _ : state) {
        s.window->OpenFile(s.photo);
        PaintPaper(*s.window);
    }
    state.counters["preview_w"] = s.window->imgPicture()->previewCopy().width();
    state.counters["preview_h"] = s.window->imgPicture()->previewCopy().height();
}
BENCHMARK(BM_OpenToPaintedPreview)->Unit(benchmark::kMillisecond)->MinTime(2);

// djpeg of the same file, in full (the goal's yardstick) and at a quarter of the size.
void Djpeg(benchmark::State& state, const QStringList& options) {
    Setup& s = TheSetup();
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty()) {
        state.SkipWithError("djpeg is not installed (libjpeg-turbo-progs)");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        p.start(djpeg, options + QStringList{QStringLiteral("-outfile"),
                                             QStringLiteral("/dev/null"), s.photo});
        p.waitForFinished(-1);
    }
}
void BM_DjpegFullDecode(benchmark::State& state) {
    Djpeg(state, {});
}
BENCHMARK(BM_DjpegFullDecode)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
void BM_DjpegQuarterDecode(benchmark::State& state) {
    Djpeg(state, {QStringLiteral("-scale"), QStringLiteral("1/4")});
}
BENCHMARK(BM_DjpegQuarterDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where the time of the open goes: reading the file, the reduced decode, the whole load.
void BM_ReadFile(benchmark::State& state) {
    Setup& s = TheSetup();
    for (auto _ : state) {
        QFile f(s.photo);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

// Qt's reader alone at a reduced size: 842 x 561 (libjpeg decodes at a quarter, 1500 x 1000,
// and Qt scales that down smoothly) and 750 x 500 (an eighth, no scaling after it).
void BM_ReducedDecodeOnly(benchmark::State& state) {
    Setup& s = TheSetup();
    QFile f(s.photo);
    f.open(QIODevice::ReadOnly);
    QByteArray data = f.readAll();
    const QSize size(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setScaledSize(size);
        benchmark::DoNotOptimize(reader.read());
    }
    state.counters["file_MB"] = double(data.size()) / 1e6;
}
BENCHMARK(BM_ReducedDecodeOnly)->Args({842, 561})->Args({750, 500})->Unit(benchmark::kMillisecond);

// libjpeg straight on the bytes in memory, for the preview's cover size (the eighths of libjpeg's
// scaling: 1500 x 1000 for 842 x 561), no smooth scale after it.
void BM_LibjpegReducedPixels(benchmark::State& state) {
    Setup& s = TheSetup();
    QFile f(s.photo);
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJpegPixels(data, QSize(842, 561)));
}
BENCHMARK(BM_LibjpegReducedPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up's early decode from the file's name to the picture its load makes (the file read
// on a thread of its own while libjpeg decodes what has arrived, then the load's own checks).
void BM_EarlyDecodeToPicture(benchmark::State& state) {
    Setup& s = TheSetup();
    const QSize preview(397, 561);
    for (auto _ : state) {
        EarlyDecode early = EarlyDecode::Start(s.photo, preview);
        benchmark::DoNotOptimize(early.Take(s.photo, preview));
    }
}
BENCHMARK(BM_EarlyDecodeToPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadPictureFile(benchmark::State& state) {
    Setup& s = TheSetup();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPictureFile(s.photo, QSize(397, 561)));
}
BENCHMARK(BM_LoadPictureFile)->Unit(benchmark::kMillisecond);

// The full picture, as printing asks for it the first time.
void BM_FullDecodeForPrinting(benchmark::State& state) {
    Setup& s = TheSetup();
    for (auto _ : state) {
        const auto picture = LoadPictureFile(s.photo, QSize(397, 561));
        benchmark::DoNotOptimize(picture->Image().bits());
    }
}
BENCHMARK(BM_FullDecodeForPrinting)->Unit(benchmark::kMillisecond);

// One width-slider step with keep ratio and centre on, and the repaint that follows.
void BM_WidthSliderStep(benchmark::State& state) {
    Setup& s = TheSetup();
    FrmMain& w = *s.window;
    w.OpenFile(s.photo);
    w.layout().model().SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    w.layout().model().SetSwitch(LayoutModel::Switch::Center, 1);
    int step = 0;
    for (auto _ : state) {
        w.sclPicW()->setValue(1000 + (step++ % 2) * 10);
        PaintPaper(w);
    }
}
BENCHMARK(BM_WidthSliderStep)->Unit(benchmark::kMicrosecond);

// The same paint alone, with nothing changed.
void BM_PaintCachedPreview(benchmark::State& state) {
    Setup& s = TheSetup();
    FrmMain& w = *s.window;
    w.OpenFile(s.photo);
    w.layout().model().SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    w.layout().model().SetSwitch(LayoutModel::Switch::Center, 1);
    w.sclPicW()->setValue(1000);
    for (auto _ : state)
        PaintPaper(w);
}
BENCHMARK(BM_PaintCachedPreview)->Unit(benchmark::kMicrosecond);

// What holding the picture costs: heap in use after the open, and after the full picture has
// been decoded for printing (decoded size at 24 bits: 72 MB; held at 32 bits).
void BM_HeldMemory(benchmark::State& state) {
    Setup& s = TheSetup();
    FrmMain& w = *s.window;
    w.imgPicture()->setPicture(std::shared_ptr<Picture>());
    malloc_trim(0);
    const double before = double(mallinfo2().uordblks + mallinfo2().hblkhd);
    double afterOpen = 0, afterFull = 0;
    for (auto _ : state) {
        w.OpenFile(s.photo);
        afterOpen = double(mallinfo2().uordblks + mallinfo2().hblkhd);
        benchmark::DoNotOptimize(w.imgPicture()->fullPicture().bits());
        afterFull = double(mallinfo2().uordblks + mallinfo2().hblkhd);
    }
    state.counters["held_after_open_MB"] = (afterOpen - before) / 1e6;
    state.counters["held_after_full_MB"] = (afterFull - before) / 1e6;
}
BENCHMARK(BM_HeldMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheSetup().window.reset();
    return 0;
}

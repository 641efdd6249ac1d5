// Prints one picture file to the built-in PDF printer the way the print command does (the
// picture decoded at full size by the program's own loader for BMP, GIF and JPEG, with a JPEG
// file's bytes for the PDF, by Qt's reader for other formats; the direct stretch in 0.01 mm)
// and reports where the time and the memory go:
//   print_bench <picture> <output.pdf> [width-mm height-mm]
// Output: one line per phase with its wall time, the peak resident memory, the decoded size.
#include "platform/pictures/picture_file.h"
#include "platform/printing/dev_mode.h"
#include "platform/printing/printer_settings.h"
#include "platform/system/debug_log.h"
#include "platform/system/error.h"
#include "print/print_job.h"
#include "print/printer_state.h"
#include "printing/printer_device_context.h"
#include "printing/qt_spooler.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <cstdio>
#include <sys/resource.h>

namespace {

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Phase(const char* name, QElapsedTimer& clock) {
    std::printf("%-10s %8.3f s   peak %7.1f MiB\n", name, clock.nsecsElapsed() / 1e9,
                PeakKiB() / 1024.0);
    clock.restart();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: print_bench <picture> <output.pdf> [width-mm height-mm]\n");
        return 2;
    }
    using namespace quorrel;
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<Picture> loaded;
    try {
        loaded = LoadPictureFile(input);
    } catch (const Error&) {
        // Not a format of the program's own loader: the plug-ins' part, here Qt's reader.
        QImage decoded = QImageReader(input).read();
        if (!decoded.isNull())
            loaded = std::make_shared<Picture>(decoded.convertToFormat(QImage::Format_RGB32));
    }
    if (!loaded) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage& picture = loaded->Image();
    Phase("decode", clock);

    // What the PDF writer does with pixels, measured alone for the breakdown: the conversion
    // to 24-bit rows and their compression at each zlib level asked for.
    if (qEnvironmentVariableIsSet("QUORREL_BENCH_PARTS")) {
        const QImage rows = picture.convertToFormat(QImage::Format_RGB888);
        Phase("convert", clock);
        for (const QByteArray& level : qgetenv("QUORREL_BENCH_PARTS").split(',')) {
            const QByteArray packed =
                qCompress(rows.constBits(), static_cast<int>(rows.sizeInBytes()), level.toInt());
            std::printf("zlib level %d: %.3f s, %.1f MiB of %.1f MiB\n", level.toInt(),
                        clock.nsecsElapsed() / 1e9, packed.size() / 1048576.0,
                        rows.sizeInBytes() / 1048576.0);
            clock.restart();
        }
    }

    // The PDF printer on a sheet of the picture's own size at 300 dpi, as img2pdf is given.
    const float wMm = argc > 4 ? std::strtof(argv[3], nullptr) : picture.width() * 25.4f / 300;
    const float hMm = argc > 4 ? std::strtof(argv[4], nullptr) : picture.height() * 25.4f / 300;
    QtSpooler spooler;
    PrinterDeviceContexts contexts(spooler);
    const QueueDescription pdf = QtSpooler::PdfPrinter();
    QByteArray record = DefaultSettings(pdf);
    SetPageSize(record, pdf, QPageSize(QSizeF(wMm, hMm), QPageSize::Millimeter));
    SetOutputFile(record, output);
    PrinterRecord printer;
    printer.Copies = 1;
    printer.hDC = contexts.CreateDC(QtSpooler::PdfPrinterName(), record);
    PictureHolder holder;
    holder.SetPicture(contexts, loaded);
    const DebugLog log(QString{});
    Phase("setup", clock);

    const std::int32_t result = PrintPicture(
        {contexts, printer, log, QStringLiteral("Lunavell - ") + QFileInfo(input).fileName()},
        holder, 0, 0, wMm, hMm);
    Phase("print", clock);

    std::printf("result %d, decoded picture %.1f MiB (%dx%d, %d bytes a pixel), %s, pdf %lld "
                "bytes\n",
                result, picture.sizeInBytes() / 1048576.0, picture.width(), picture.height(),
                picture.depth() / 8,
                loaded->EncodedOriginal().isNull() ? "pixels deflated" : "JPEG stream as it is",
                static_cast<long long>(QFileInfo(output).size()));
    return result != 0 ? 0 : 1;
}

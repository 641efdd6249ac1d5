#include "printing/driver_file.h"

#include "printing/scheduler_connection.h"

#include "cups_library.h"

#include <QTemporaryFile>
#include <cmath>

// libcups's reader of driver files is marked as going away in a later CUPS, and is the one
// reader there is: Qt's own printing support reads the same files with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace quorrel {
namespace {

// Points (as a driver file gives them) to millimetres, to the hundredth.
double Millimetres(float points) {
    return std::round(double(points) * 2540.0 / 72.0) / 100.0;
}

} // namespace

const DriverPaper* DriverFile::Find(const QString& key) const {
    for (const DriverPaper& paper : papers)
        if (paper.key == key)
            return &paper;
    return nullptr;
}

std::optional<DriverFile> ReadDriverFile(const QString& path) {
    ppd_file_t* ppd = Cups().ppdOpenFile(QFile::encodeName(path).constData());
    if (!ppd)
        return std::nullopt;
    DriverFile file;
    file.landscapeTurn = ppd->landscape < 0 ? PageTurn::Minus90 : PageTurn::Plus90;
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        if (!(size.width > 0 && size.length > 0))
            continue;
        DriverPaper paper;
        paper.key = QString::fromUtf8(size.name);
        paper.sizeMm = QSizeF(Millimetres(size.width), Millimetres(size.length));
        // The imageable area counts from the sheet's bottom-left corner, y upwards.
        paper.marginsMm = QMarginsF(Millimetres(size.left), Millimetres(size.length - size.top),
                                    Millimetres(size.width - size.right), Millimetres(size.bottom));
        file.papers.push_back(paper);
    }
    Cups().ppdClose(ppd);
    return file;
}

std::optional<DriverFile> FetchDriverFile(SchedulerConnection& scheduler, const QString& queue) {
    QTemporaryFile copy;
    if (!copy.open())
        return std::nullopt;
    if (!scheduler.Fetch("/printers/" + queue.toUtf8() + ".ppd", copy.handle()))
        return std::nullopt;
    copy.close();
    return ReadDriverFile(copy.fileName());
}

} // namespace quorrel

#pragma GCC diagnostic pop

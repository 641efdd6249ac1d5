#pragma once

#include "platform/printing/page_turn.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace quorrel {

class SchedulerConnection;

// What a queue's driver file (its PPD) says about the paper: each page size by its own key,
// exactly (to the hundredth of a millimetre) with the printable area's margins on the sheet in
// portrait, and which way a landscape page is turned onto the sheet.
struct DriverPaper {
    QString key;
    QSizeF sizeMm;
    QMarginsF marginsMm;
};
struct DriverFile {
    PageTurn landscapeTurn = PageTurn::Plus90;
    std::vector<DriverPaper> papers;

    const DriverPaper* Find(const QString& key) const;
};

// Reads a driver file; nothing when it is not one.
std::optional<DriverFile> ReadDriverFile(const QString& path);
// Asks the scheduler for a queue's driver file; nothing when the queue has none (a raw queue)
// or the scheduler does not give it in time.
std::optional<DriverFile> FetchDriverFile(SchedulerConnection& scheduler, const QString& queue);

} // namespace quorrel

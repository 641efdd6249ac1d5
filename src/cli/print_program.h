#pragma once

#include <QString>
#include <QStringList>

namespace quorrel::cli {

// The exit statuses of quorrel-print.
namespace ExitStatus {
inline constexpr int Printed = 0;
inline constexpr int BadArguments = 1;
inline constexpr int PictureNotLoaded = 2;
inline constexpr int PrintingFailed = 3;
// The queue has the job, which had not ended when the wait for it did.
inline constexpr int JobNotEnded = 4;
} // namespace ExitStatus

// Runs quorrel-print with the arguments after its name. programFolder is the folder of the
// program (ending in "/"), where the plug-in bridge lies; the window's settings file is
// found there or in the user's folders by the rule of the window itself.
int RunPrintProgram(const QStringList& arguments, const QString& programFolder);

} // namespace quorrel::cli

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The command line of quorrel-print: which printer, paper and rectangle, and what to do.
namespace quorrel::cli {

struct PrintOptions {
    QString picture;
    std::optional<QString> printer;
    std::optional<QString> paper;
    std::optional<QString> output; // the built-in PDF printer's output file
    std::optional<int> copies;
    // Millimetres as given; each is a finite number, the margins 0 or more and the sizes
    // more than 0. How far they may reach depends on the paper and is checked there.
    std::optional<double> left, top, width, height;
    bool landscape = false;
    bool center = false;
    bool keepRatio = false; // also set by fill, which the window offers only with it
    bool fill = false;
    bool dryRun = false;
    bool force = false;         // the output file may replace a file that is not a PDF
    bool noWait = false;        // return once a queue has the job, without waiting for its end
    bool noCalibration = false; // print at the rectangle asked, without the printer's calibration
    bool listPrinters = false;
};

// What the command line asks for.
struct ParsedCommandLine {
    enum class Action { Print, ListPrinters, Help, Version };
    Action action = Action::Print;
    PrintOptions options;
    QString helpText;
};

inline constexpr int MaximumCopies = 9999;

// Parses the arguments after the program's name (GNU style: "--width 100", "--width=100").
// A bad argument throws Error(InvalidArgument) whose description names the option and what
// it accepts, in Japanese.
ParsedCommandLine ParsePrintCommandLine(const QStringList& arguments);

} // namespace quorrel::cli

#include "cli/print_program.h"

#include "app/file_places.h"
#include "app/program_names.h"
#include "app/settings.h"
#include "app/state_file.h"
#include "app/version.h"
#include "cli/dry_run_report.h"
#include "cli/picture_input.h"
#include "cli/print_job_run.h"
#include "cli/print_options.h"
#include "cli/print_rectangle.h"
#include "cli/printer_choice.h"
#include "cli/printer_session.h"
#include "cli/terminal_messages.h"
#include "common/error_numbers.h"
#include "layout/layout_text.h"
#include "picture/picture_decoder.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "printing/job_status.h"
#include "printing/printer_calibration.h"

namespace quorrel::cli {
namespace {

// How long quorrel-print waits for a queue's job to end.
constexpr int JobWaitMs = 300000;

// An error of one phase of the run, reported and turned into that phase's exit status.
int Report(const Error& error, int status) {
    // A printer switch that failed has shown its own message already.
    if (error.number() == ErrorNumber::Cancelled)
        return status;
    if (error.description() != DescribeError(error.number()))
        WriteError(QStringLiteral("quorrel-print: ") + error.description());
    else
        WriteError(QStringLiteral("quorrel-print: %1（エラー番号 %2）")
                       .arg(error.description())
                       .arg(error.number()));
    return status;
}

} // namespace

int RunPrintProgram(const QStringList& arguments, const QString& programFolder) {
    ParsedCommandLine commandLine;
    try {
        commandLine = ParsePrintCommandLine(arguments);
    } catch (const Error& error) {
        return Report(error, ExitStatus::BadArguments);
    }
    switch (commandLine.action) {
    case ParsedCommandLine::Action::Help:
        WriteOut(commandLine.helpText);
        return ExitStatus::Printed;
    case ParsedCommandLine::Action::Version:
        WriteOut(QStringLiteral("quorrel-print " QUORREL_VERSION));
        return ExitStatus::Printed;
    case ParsedCommandLine::Action::ListPrinters: {
        const QtSpooler spooler;
        WriteOut(PrinterListing(spooler));
        if (!spooler.SchedulerAnswers())
            WriteError(QStringLiteral("quorrel-print: ") + spooler.SchedulerProblem() +
                       QStringLiteral("内蔵の PDF プリンタだけを載せました。"));
        return ExitStatus::Printed;
    }
    case ParsedCommandLine::Action::Print:
        break;
    }

    const PrintOptions& options = commandLine.options;
    // The window's settings file, where the window keeps it (beside it, or in the user's
    // folders for a protected program folder): read, never written. The debug log likewise.
    const ProgramFiles files = DecideProgramFiles(programFolder + WindowProgramName());
    const SettingsFile settings = SettingsFile::Read(files.settingsFile);
    PrinterSession session(files.logFolder);
    try {
        session.SetUp(options, settings);
    } catch (const Error& error) {
        return Report(error, error.number() == ErrorNumber::InvalidArgument
                                 ? ExitStatus::BadArguments
                                 : ExitStatus::PrintingFailed);
    }

    std::shared_ptr<Picture> picture;
    try {
        picture =
            LoadCommandLinePicture(options.picture, settings, programFolder, session.debugLog());
    } catch (const Error& error) {
        return Report(error, ExitStatus::PictureNotLoaded);
    }

    PrintRectangle rectangle;
    try {
        const NaturalSize natural = NaturalSizeOf(*picture);
        rectangle = LayOut(options, session.record().PaperWidth, session.record().PaperHeight,
                           natural.width, natural.height);
    } catch (const Error& error) {
        // A value the text boxes refuse is the caller's; a picture and paper whose layout the
        // window could not make either (a 16-bit overflow) cannot be printed.
        return Report(error, error.number() == ErrorNumber::InvalidArgument
                                 ? ExitStatus::BadArguments
                                 : ExitStatus::PrintingFailed);
    }

    // The printer's own error on paper, as measured in the window's calibration, unless the
    // command line asks for the rectangle as it is.
    const Calibration calibration =
        options.noCalibration ? Calibration{}
                              : PrinterCalibration(StateFile::DefaultPath(), session.record());

    if (options.dryRun) {
        const DeviceContext* context = session.deviceContext();
        DryRunFacts facts;
        facts.printer = session.record().DeviceName;
        facts.paper = context->settings().pageSize;
        facts.sheetMm = context->sheetMm();
        facts.orientation = context->settings().orientation;
        facts.printableAreaMm = context->printableAreaMm();
        facts.layoutWidthMm = session.record().PaperWidth;
        facts.layoutHeightMm = session.record().PaperHeight;
        facts.x = rectangle.x;
        facts.y = rectangle.y;
        facts.w = rectangle.w;
        facts.h = rectangle.h;
        if (!calibration.IsNone())
            facts.calibrated = Calibrated(
                calibration, {ReadMillimetres(rectangle.x), ReadMillimetres(rectangle.y),
                              ReadMillimetres(rectangle.w), ReadMillimetres(rectangle.h)});
        WriteOut(DryRunReport(facts));
        return ExitStatus::Printed;
    }

    try {
        const QString caption = PictureCaption(FileNameOf(options.picture));
        if (!PrintAtRectangle(session, picture, rectangle, caption, calibration)) {
            const QString failure = session.deviceContext()->lastFailure();
            WriteError(QStringLiteral("quorrel-print: 印刷処理で失敗しました。") +
                       (failure.isEmpty() ? QString() : QStringLiteral("\n") + failure));
            return ExitStatus::PrintingFailed;
        }
    } catch (const Error& error) {
        return Report(error, ExitStatus::PrintingFailed);
    }
    const int job = session.deviceContext()->lastJob();
    if (job <= 0 || options.noWait)
        return ExitStatus::Printed;
    // A queue has the job: printed is what its end says.
    const JobStatus status = WaitForJobToLeave(job, JobWaitMs);
    switch (status.state) {
    case JobStatus::State::Completed:
        return ExitStatus::Printed;
    case JobStatus::State::Failed:
        WriteError(QStringLiteral("quorrel-print: ") +
                   JobFailureText(status, session.record().DeviceName));
        return ExitStatus::PrintingFailed;
    case JobStatus::State::Waiting:
        WriteError(
            QStringLiteral("quorrel-print: 印刷ジョブ「%1」は %2 秒のうちに終わりませんでした"
                           "（%3）。ジョブはプリンタ「%4」の待ち行列に残っています。")
                .arg(status.name)
                .arg(JobWaitMs / 1000)
                .arg(status.reason, session.record().DeviceName));
        return ExitStatus::JobNotEnded;
    case JobStatus::State::Unknown:
        break;
    }
    WriteError(QStringLiteral("quorrel-print: 印刷ジョブ %1 がどうなったかわかりません：%2")
                   .arg(job)
                   .arg(status.problem.isEmpty() ? QStringLiteral("ジョブが見つかりません。")
                                                 : status.problem));
    return ExitStatus::JobNotEnded;
}

} // namespace quorrel::cli

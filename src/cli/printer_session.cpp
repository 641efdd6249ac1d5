/*
 * Sets up a printer without a window by preparing the answers to a print dialog and then running
 * the printer state's own dialog procedure. SetUp selects the printer, reads its queue and current
 * settings, checks the options against them and fills m_dialogs.choice, which has to be complete
 * before ShowPrinter is called. A refused option therefore throws before the dialog procedure
 * starts. Later code reaches the result through record() and deviceContext().
 */
#include "cli/printer_session.h"

#include "app/settings.h"
#include "cli/output_file_check.h"
#include "cli/printer_choice.h"
#include "common/error_numbers.h"
#include "platform/printing/dev_mode.h"
#include "platform/printing/printer_settings.h"
#include "platform/system/error.h"

#include <QFileInfo>

namespace quorrel::cli {
namespace {

[[noreturn]] void Refuse(const QString& message) {
    // RunPrintProgram turns InvalidArgument into BadArguments; the other error numbers thrown here
    // end as PrintingFailed.
    throw Error(ErrorNumber::InvalidArgument, message);
}

} // namespace

PrinterSession::PrinterSession(const QString& logFolder) : m_debugLog(logFolder) {
    // The printer state is given the addresses of these members. They are declared before
    // m_printer, so they are built before it and destroyed after it; keep that order.
    m_printer.Attach({&m_spooler, &m_contexts, &m_dialogs, &m_messages, &m_debugLog, {}});
}

QString PrinterSession::PrinterName(const PrintOptions& options, const SettingsFile& settings) {
    if (options.printer) {
        if (!m_spooler.Describe(*options.printer) && !m_spooler.SchedulerAnswers())
            // The queue may well be there: it cannot be reached, which is no fault of the
            // arguments.
            throw Error(
                ErrorNumber::PathFileAccess,
                QStringLiteral("--printer: ") + m_spooler.SchedulerProblem() +
                    QStringLiteral("プリンタ「%1」に印刷できません。").arg(*options.printer));
        if (!m_spooler.Describe(*options.printer))
            Refuse(QStringLiteral("--printer: プリンタ「%1」が見つかりません。使えるプリンタ: %2")
                       .arg(*options.printer, m_spooler.PrinterNames().join(QStringLiteral(", "))));
        return m_spooler.CurrentName(*options.printer);
    }
    if (options.output)
        return QtSpooler::PdfPrinterName();
    // This name is not checked here: SelectPrinter decides what to do with one that is empty or no
    // longer exists.
    return settings.Text(QStringLiteral("PrinterName"));
}

void PrinterSession::SetUp(const PrintOptions& options, const SettingsFile& settings) {
    QString name = PrinterName(options, settings);
    // Noted now so that the fallback message below can tell a PDF printer that was asked for from
    // one that was fallen back to.
    const bool pdfAsked = name == QtSpooler::PdfPrinterName();
    if (!m_printer.SelectPrinter(name))
        throw Error(ErrorNumber::SubscriptOutOfRange,
                    QStringLiteral("利用できるプリンタがありません。"));
    m_printer.CreatePrinterDC();
    m_printer.ReadPaperSize();
    // Looked up by the selected printer's name, which may differ from the one requested.
    const std::optional<QueueDescription> queue = m_spooler.Describe(record().DeviceName);
    if (!queue)
        throw Error(ErrorNumber::SubscriptOutOfRange,
                    QStringLiteral("プリンタ「%1」が見つかりません。").arg(record().DeviceName));
    m_queue = *queue;
    // The window's choice of printer fell back to the PDF printer because the scheduler did
    // not answer: say so (a PDF printer asked for by name asks the scheduler nothing).
    if (m_queue.pdf && !pdfAsked && !m_spooler.SchedulerAnswers())
        m_messages.Show(
            m_spooler.SchedulerProblem() +
                QStringLiteral("内蔵の PDF プリンタ「%1」を使います。").arg(m_queue.name),
            QString(), MessageIcon::Exclamation);

    if (options.output && !m_queue.pdf)
        Refuse(QStringLiteral("--output は内蔵の PDF プリンタ「%1」でだけ使えます"
                              "（--printer %2）。")
                   .arg(QtSpooler::PdfPrinterName(), m_queue.name));
    // A dry run may omit the output file because RunPrintProgram returns before printing anything.
    if (m_queue.pdf && !options.output && !options.dryRun)
        Refuse(QStringLiteral("内蔵の PDF プリンタ「%1」に印刷するには --output で出力ファイル"
                              "を指定してください。")
                   .arg(m_queue.name));

    // The printer's current settings are the base: without --paper its paper stays, and without
    // --landscape its orientation stays, whichever that is.
    const PageSettings current = ReadPageSettings(m_queue, m_printer.bytDevMode);
    DialogChoice& choice = m_dialogs.choice;
    choice.device = m_queue.name;
    choice.pageSize = current.pageSize;
    if (options.paper) {
        const std::optional<QPageSize> paper = FindPaper(m_queue, *options.paper);
        if (!paper)
            Refuse(QStringLiteral("--paper: 用紙「%1」はプリンタ「%2」にありません。使える用紙: %3")
                       .arg(*options.paper, m_queue.name, PaperKeywords(m_queue)));
        choice.pageSize = *paper;
    }
    choice.orientation = options.landscape ? DMORIENT_LANDSCAPE : current.orientation;
    // The field has 16 bits, up to 32767, so MaximumCopies (9999) fits; no --copies means 1.
    choice.copies = static_cast<std::int16_t>(options.copies.value_or(1));
    choice.collate = false;
    if (options.output) {
        // Made absolute first, so the check and the dialog's answer use the same full path
        // whatever the current folder is later.
        choice.outputFile = QFileInfo(*options.output).absoluteFilePath();
        CheckOutputFile(choice.outputFile, options.picture, options.force);
    }
    // The print command's dialog, answered with the command line's choice.
    m_printer.ShowPrinter(PrintDialogFlags);
    // RunPrintProgram uses deviceContext() without testing it for null and relies on this check.
    if (!deviceContext())
        throw Error(ErrorNumber::SubscriptOutOfRange,
                    QStringLiteral("プリンタ「%1」を開けません。").arg(m_queue.name));
}

} // namespace quorrel::cli

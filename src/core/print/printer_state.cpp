/*
 * Keeps the current printer's names, settings buffer and device context in step. At the start
 * SelectPrinter fills the names and bytDevMode, CreatePrinterDC opens a context from them, and
 * ReadPaperSize measures it, so they must run in that order. Later ShowPrinter passes the same
 * data to the dialog and applies the answer to buffer, context and record in turn. Numbers such as
 * copies and paper are read from vDevMode, which has to be copied afresh after every refill of
 * bytDevMode.
 */
#include "print/printer_state.h"

#include "app/program_names.h"
#include "common/error_numbers.h"
#include "platform/dialogs/message_boxes.h"
#include "platform/dialogs/printer_dialogs.h"
#include "platform/printing/dev_mode.h"
#include "platform/printing/dev_names.h"
#include "platform/printing/drawing_calls.h"
#include "platform/printing/printer_settings.h"
#include "platform/printing/spooler.h"
#include "platform/system/debug_log.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"

namespace quorrel {

bool PrinterState::SelectPrinter(QString& name) {
    Spooler& spooler = *m_services.spooler;
    // The caller's string is rewritten here and again in the fallback, so on success it holds the
    // name that was opened.
    name = spooler.CurrentName(name);
    std::intptr_t handle = spooler.OpenPrinter(name);
    if (handle == 0) {
        // A scheduler that starts after the program hides every queue; the saved printer is
        // then kept for the next start rather than replaced by the fallback.
        if (!name.isEmpty() && !spooler.SchedulerAnswers())
            m_unreachedName = name;
        name = spooler.DefaultPrinterNames().device;
        handle = spooler.OpenPrinter(name);
        if (handle == 0)
            return false;
    }
    // Without buffers and with mode 0 the call only returns the size the driver needs. A negative
    // error result becomes an empty buffer, which ShowPrinter later refuses.
    const std::int32_t size = spooler.DocumentProperties(handle, nullptr, nullptr, 0);
    bytDevMode = QByteArray(std::max(size, 0), '\0');
    // The driver's settings with the scale set to 100 per cent, and the paper, orientation
    // and copies last chosen for this printer (a record too short to hold them is ignored).
    QByteArray merge(DevModePublicSize, '\0');
    // These flags tell the driver which members of the merge record to take; the others keep the
    // driver's own values.
    std::uint32_t fields = DM_SCALE;
    if (rememberedSettings) {
        QByteArray remembered = rememberedSettings(name);
        // Settings remembered while the printer went by an earlier name.
        if (const QString former = spooler.FormerName(name);
            remembered.size() < DevModePublicSize && !former.isEmpty())
            remembered = rememberedSettings(former);
        if (remembered.size() >= DevModePublicSize) {
            merge = remembered;
            fields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                      DM_COLLATE;
        }
    }
    // Written after the remembered record was copied in, so its own flags and scale are
    // overridden.
    SetDevModeUInt32(merge, DevModeOffset::Fields, fields);
    SetDevModeInt16(merge, DevModeOffset::Scale, 100);
    spooler.DocumentProperties(handle, &bytDevMode, &merge, DM_IN_BUFFER | DM_OUT_BUFFER);
    spooler.ClosePrinter(handle);
    CopyPublicPart();

    const quorrel::PrinterNames defaults = spooler.NamesBlockFor(name);
    MyPrinter.DriverName = defaults.driver;
    MyPrinter.DeviceName = name;
    MyPrinter.Port = defaults.port;
    // Read back after the merge, so the record shows what the driver settled on, not what was
    // asked for.
    MyPrinter.Orientation = DevModeInt16(vDevMode, DevModeOffset::Orientation);
    MyPrinter.Copies = DevModeInt16(vDevMode, DevModeOffset::Copies);
    MyPrinter.PaperSize = DevModeInt16(vDevMode, DevModeOffset::PaperSize);
    return true;
}

QString PrinterState::PrinterNameToSave() const {
    return m_unreachedName.isEmpty() ? MyPrinter.DeviceName : m_unreachedName;
}

void PrinterState::CreatePrinterDC() {
    MyPrinter.hDC = m_services.deviceContexts->CreateDC(MyPrinter.DeviceName, bytDevMode);
}

void PrinterState::ReadPaperSize() {
    const DeviceContexts& dcs = *m_services.deviceContexts;
    // Both are whole millimetres and go into CalibrationPaperKey, so they must be read again
    // whenever the context changes.
    MyPrinter.PaperWidth = ToInt16(dcs.GetDeviceCaps(MyPrinter.hDC, HORZSIZE));
    MyPrinter.PaperHeight = ToInt16(dcs.GetDeviceCaps(MyPrinter.hDC, VERTSIZE));
}

void PrinterState::ShowPrinter(std::int32_t flags) {
    // A buffer that was never sized: no printer was ever selected.
    if (bytDevMode.isEmpty())
        throw Error(ErrorNumber::SubscriptOutOfRange);

    PrintDialogRecord record;
    record.flags = flags;
    record.devMode = bytDevMode;
    record.devNames = BuildDevNames({MyPrinter.DriverName, MyPrinter.DeviceName, MyPrinter.Port});
    if (defaultOutputFile)
        record.defaultOutputFile = defaultOutputFile();

    // Nothing of the current printer has been touched yet, so a cancelled dialog leaves it as it
    // was.
    if (!m_services.dialogs->PrintDlg(record)) {
        m_services.debugLog->WriteDebugLog(QStringLiteral("PrintDialog()でキャンセルしました。"));
        throw Error(ErrorNumber::Cancelled);
    }

    quorrel::PrinterNames names{MyPrinter.DriverName, MyPrinter.DeviceName, MyPrinter.Port};
    // A dialog that returns no names block leaves the current printer's names in force.
    if (!record.devNames.isEmpty())
        names = ReadDevNames(record.devNames);

    const bool samePrinter = names.device == MyPrinter.DeviceName;
    // Record sizes differ between drivers, so another printer needs its own buffer before the
    // dialog's record is copied in.
    if (!samePrinter && !ResizeDevModeBuffer(names.device))
        Cancel(QStringLiteral("切替先のプリンタ情報のバッファ確保に失敗しました。"));

    // The buffer keeps the driver's size: with 220 bytes, a record of 300 is cut to 220, and one
    // of 200 replaces the first 200 and leaves the last 20.
    if (!record.devMode.isEmpty())
        bytDevMode.replace(0, std::min(record.devMode.size(), bytDevMode.size()),
                           record.devMode.left(bytDevMode.size()));
    CopyPublicPart();

    DeviceContexts& dcs = *m_services.deviceContexts;
    if (samePrinter) {
        // The same printer keeps its context handle and only takes the new settings; another
        // printer needs a new context.
        dcs.ResetDC(MyPrinter.hDC, bytDevMode);
    } else {
        dcs.DeleteDC(MyPrinter.hDC);
        MyPrinter.hDC = dcs.CreateDC(names.device, bytDevMode);
        if (MyPrinter.hDC == 0)
            Cancel(QStringLiteral("プリンタの切替に失敗しました。"));
    }

    MyPrinter.DriverName = names.driver;
    MyPrinter.DeviceName = names.device;
    MyPrinter.Port = names.port;
    m_unreachedName.clear(); // the user's own choice
    MyPrinter.Copies = DevModeInt16(vDevMode, DevModeOffset::Copies);
    MyPrinter.Orientation = DevModeInt16(vDevMode, DevModeOffset::Orientation);
    MyPrinter.PaperSize = DevModeInt16(vDevMode, DevModeOffset::PaperSize);
    if (MyPrinter.PaperSize == DMPAPER_USER && m_services.beep)
        m_services.beep();
    ReadPaperSize();
    // Kept for the next start without the PDF printer's output file, which the next print's
    // dialog proposes anew.
    if (rememberSettings) {
        // The output file is removed from a copy, so bytDevMode keeps it for the print at hand.
        QByteArray kept = bytDevMode;
        SetOutputFile(kept, QString());
        rememberSettings(MyPrinter.DeviceName, kept);
    }
}

bool PrinterState::ResizeDevModeBuffer(const QString& name) {
    Spooler& spooler = *m_services.spooler;
    const std::intptr_t handle = spooler.OpenPrinter(name);
    if (handle == 0)
        return false;
    const std::int32_t size = spooler.DocumentProperties(handle, nullptr, nullptr, 0);
    // The earlier contents are gone from here on; when the printer does not open, the function
    // returns before this and the buffer is unchanged.
    bytDevMode = QByteArray(std::max(size, 0), '\0');
    spooler.ClosePrinter(handle);
    return true;
}

void PrinterState::ReleasePrinter() {
    if (MyPrinter.hDC != 0 && m_services.deviceContexts)
        m_services.deviceContexts->DeleteDC(MyPrinter.hDC);
    // Zero marks the context as released, so a second call does nothing.
    MyPrinter.hDC = 0;
}

void PrinterState::CopyPublicPart() {
    // A separate value: later changes to bytDevMode do not show in vDevMode until this runs again.
    vDevMode = bytDevMode.left(DevModePublicSize);
}

void PrinterState::Cancel(const QString& message) {
    m_services.messageBoxes->Show(message, ProgramCaption(), MessageIcon::Critical);
    // Control never returns to ShowPrinter, so the steps after a failed switch are not run.
    throw Error(ErrorNumber::Cancelled);
}

} // namespace quorrel

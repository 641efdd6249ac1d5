#include "app/frm_main.h"

#include "app/error_report.h"
#include "app/frm_option.h"
#include "app/program_icon.h"
#include "app/program_names.h"
#include "app/state_file.h"
#include "app/window_placement.h"
#include "layout/layout_text.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "layout/picture_resolution.h"
#include "layout/switch_check_box.h"
#include "layout/window_layout.h"
#include "picture/picture_drops.h"
#include "platform/dialogs/printer_dialogs.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/system/units.h"
#include "print/printed_picture_box.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>

namespace quorrel {
namespace {

// Design placement of a control, in twips within its container.
void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left, top, width, height));
}

// A label that sizes itself to its text. Right-aligned labels keep their design right edge,
// so they stay flush against the control they name.
QLabel* AutoSizeLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                      int height, bool rightAligned = false) {
    auto* label = new QLabel(caption, parent);
    Place(label, left, top, width, height);
    const QRect design = label->geometry();
    label->adjustSize();
    if (rightAligned)
        label->move(design.right() + 1 - label->width(), design.top());
    return label;
}

// A horizontal scroll bar whose keys go the platform's way, with a focus mark: Right and Down
// towards the maximum, Left and Up towards the minimum, Page Down and Page Up by the large step,
// Home and End to the ends. Qt's scroll bar inverts its keys for the sake of vertical bars, which
// turns Right and Left round on a horizontal one.
class LayoutScrollBar : public QScrollBar {
  public:
    explicit LayoutScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) {
            const bool towardsMaximum = (event->key() == Qt::Key_Right) != isRightToLeft();
            triggerAction(towardsMaximum ? SliderSingleStepAdd : SliderSingleStepSub);
            event->accept();
            return;
        }
        QScrollBar::keyPressEvent(event);
    }
    // The styles draw no focus mark on a scroll bar; the style's focus frame around the bar
    // shows a keyboard user where the focus is.
    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(backgroundRole());
        // Shown however the bar got the focus: a click on it moves the focus there as well.
        option.state |= QStyle::State_KeyboardFocusChange;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
};

QScrollBar* LayoutSlider(QWidget* parent, int top) {
    auto* slider = new LayoutScrollBar(parent);
    Place(slider, 720, top, 1695, 255);
    slider->setRange(0, 10000);
    slider->setSingleStep(10);
    slider->setPageStep(100);
    // A drag raises scroll notifications (sliderMoved); the value changes on release.
    slider->setTracking(false);
    // The keyboard moves a slider too: Tab reaches it, the arrow keys move it by the small
    // step and Page Up / Page Down by the large one, each a change like an arrow click.
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

QLineEdit* LayoutText(QWidget* parent, int top) {
    auto* text = new QLineEdit(QStringLiteral("0"), parent);
    Place(text, 2520, top, 735, 270);
    text->setTextMargins(0, 0, 0, 0);
    return text;
}

} // namespace

FrmMain::FrmMain(Services& services_, QWidget* parent)
    : QWidget(parent), m_services(RequireComplete(services_)),
      m_files(DecideProgramFiles(services_.executablePath)), m_debugLog(m_files.logFolder),
      m_fileOpen(m_pictureWindow, *m_services.openDialogs), m_printerSettings(m_printWindow),
      m_print(m_printWindow), m_calibration(m_printWindow), m_startup(m_startupWindow) {
    setWindowTitle(ProgramCaption());
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    CreateControls();
    // The user's own action on a switch, slider or text box has no handler above it: report
    // the error under the name of the handler that failed, and carry on.
    m_layout = new WindowLayout(
        m_c,
        [this](const Error& error, const QString& handler) {
            ShowErrorReport(error, LocationLine(handler));
        },
        this);
    ConnectCommands();
}

// A command starts as a click on its button does: the focus first moves to the button, so that
// a text box that had it commits (a refused entry returns to the slider's value) before the
// command runs. A mouse click has moved the focus already; the access key and Enter leave it
// where it was.
void FrmMain::ConnectCommand(QPushButton* button, const std::function<void()>& command) {
    // Enter on the focused button presses it, as Space does.
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, [this, button, command] {
        if (focusWidget() != button) {
            // An inactive window gets no focus events: the text box commits here.
            if (!isActiveWindow())
                m_layout->CommitText(focusWidget());
            button->setFocus(Qt::ShortcutFocusReason);
        }
        command();
    });
}

void FrmMain::ConnectCommands() {
    auto report = [this](const Error& error, const QString& locationLine) {
        ShowErrorReport(error, locationLine);
    };
    m_pictureWindow = {this,
                       m_c.imgPicture,
                       m_layout,
                       m_services.messageBoxes.get(),
                       &m_catalogue,
                       &m_settings,
                       &m_debugLog,
                       &m_services.pluginHostLimits,
                       &m_pictureFileName,
                       AppPath(),
                       &m_early,
                       report};
    m_printWindow = {this,
                     &m_printer,
                     m_services.deviceContexts.get(),
                     m_services.messageBoxes.get(),
                     &m_debugLog,
                     m_c.imgPicture,
                     m_layout,
                     m_c.picPicture,
                     report,
                     m_services.stateFile};

    m_printer.Attach({m_services.spooler.get(), m_services.deviceContexts.get(),
                      m_services.printerDialogs.get(), m_services.messageBoxes.get(), &m_debugLog,
                      m_services.beep});
    m_printer.defaultOutputFile = [this] { return DefaultPdfOutputFile(m_pictureFileName); };
    if (!m_services.stateFile.isEmpty()) {
        m_printer.rememberedSettings = [file = m_services.stateFile](const QString& name) {
            return StateFile(file).PrinterSettings(name);
        };
        m_printer.rememberSettings = [file = m_services.stateFile](const QString& name,
                                                                   const QByteArray& record) {
            StateFile(file).SetPrinterSettings(name, record);
        };
    }
    m_startupWindow = {&m_services,
                       &m_files,
                       &m_settings,
                       &m_debugLog,
                       &m_catalogue,
                       &m_instanceLock,
                       &m_storedSettings,
                       &m_unreadSettings,
                       &m_layout->model(),
                       &m_printerSettings,
                       m_c.lblDebugMode,
                       &m_refused,
                       &m_ended,
                       [this] { return QSizeF(outerWidthTwips(), outerHeightTwips()); },
                       [this](const TwipsRect& place) { moveOuterTwips(place); },
                       [this] {
                           KeepOnScreen();
                           ApplyResizeRule();
                       },
                       [this] { SaveSettings(); },
                       [this] { return CurrentSettings(); },
                       [this](const QString& path) { OpenFile(path); },
                       report};

    ConnectCommand(m_c.cmdPrinterProperty, [this] { PrinterProperty(PrinterSetupDialogFlags); });
    ConnectCommand(m_c.cmdPrintout, [this] { cmdPrintout_Click(); });

    ConnectCommand(m_c.cmdFileOpen, [this] { cmdFileOpen_Click(); });
    ConnectCommand(m_c.cmdOption, [this] { cmdOption_Click(); });
    ConnectCommand(m_c.cmdExit, [this] { cmdExit_Click(); });
    ConnectCommand(m_c.cmdCalibration, [this] { m_calibration.cmdCalibration_Click(); });
    connect(m_layout, &WindowLayout::layoutUpdated, this, [this] { ShowPictureInfo(); });
    connect(m_layout, &WindowLayout::paperShown, this, [this] { ShowPictureInfo(); });
    auto* drops = new PictureDropTarget(
        [this] {
            activateWindow();
            setFocus();
        },
        [this](const QString& path) { OpenFile(path); }, this);
    for (QWidget* target :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(m_c.fraCommand), m_c.picBack,
          static_cast<QWidget*>(m_c.picPaper), static_cast<QWidget*>(m_c.imgPicture)})
        drops->watch(target);
}

FrmMain::~FrmMain() = default;

bool FrmMain::Form_Load(const QStringList& arguments) {
    const bool run = m_startup.Form_Load(arguments);
    // The early decode is of no further use: it goes once its thread is through, after the
    // window has been shown (its file's pages are let go of then, not before the first paint).
    if (m_early.started()) {
        auto* through = new QTimer(this);
        connect(through, &QTimer::timeout, this, [this, through] {
            if (m_early.running())
                return;
            m_early = EarlyDecode();
            through->deleteLater();
        });
        through->start(50);
    }
    // After a start that opened a picture, the paper preview's size, at which the next start
    // decodes the picture named on its command line while it builds the window. (A start
    // without a picture writes nothing in the user's folders.)
    if (run && m_c.imgPicture->hasPicture() && !m_services.stateFile.isEmpty()) {
        StateFile state(m_services.stateFile);
        const QSize preview = m_c.imgPicture->previewCoverSize();
        if (state.PreviewSize() != preview)
            state.SetPreviewSize(preview);
    }
    return run;
}

void FrmMain::CreateControls() {
    resize(TwipsToPixelsX(9495), TwipsToPixelsY(7695));

    m_c.picBack = new QWidget(this);
    m_c.picBack->setObjectName(QStringLiteral("picBack"));
    Place(m_c.picBack, 0, 0, 5535, 7695);
    m_c.picBack->setAcceptDrops(true);

    m_c.picPaper = new PaperView(m_c.picBack);
    m_c.picPaper->setObjectName(QStringLiteral("picPaper"));
    Place(m_c.picPaper, 0, 0, 4989, 7115);
    m_c.picPaper->setAcceptDrops(true);

    m_c.imgPicture = new PictureImage(m_c.picPaper);
    m_c.picPaper->holdImage(m_c.imgPicture);
    m_c.imgPicture->setObjectName(QStringLiteral("imgPicture"));
    Place(m_c.imgPicture, 0, 0, 1560, 1200);
    m_c.imgPicture->setAcceptDrops(true);

    m_c.picPicture = new PrintedPictureBox(this);
    m_c.picPicture->setObjectName(QStringLiteral("picPicture"));
    Place(m_c.picPicture, 5640, 4800, 1380, 1140);
    m_c.picPicture->setVisible(false);

    // Below the layout's frame, where the window is otherwise empty: the printer calibration.
    m_c.cmdCalibration = new QPushButton(QStringLiteral("プリンタの較正(&K)"), this);
    m_c.cmdCalibration->setObjectName(QStringLiteral("cmdCalibration"));
    Place(m_c.cmdCalibration, 5760, 4815, 1695, 375);
    // Below it, what the window knows of the print: the printer, the picture's resolution.
    m_c.lblPrinterName = new QLabel(this);
    m_c.lblPrinterName->setObjectName(QStringLiteral("lblPrinterName"));
    Place(m_c.lblPrinterName, 5760, 5340, 3495, 240);
    m_c.lblResolution = new QLabel(this);
    m_c.lblResolution->setObjectName(QStringLiteral("lblResolution"));
    m_c.lblResolution->setWordWrap(true);
    m_c.lblResolution->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(m_c.lblResolution, 5760, 5640, 3495, 720);

    m_c.fraCommand = new QGroupBox(this);
    m_c.fraCommand->setObjectName(QStringLiteral("fraCommand"));
    Place(m_c.fraCommand, 5640, 0, 3735, 4695);
    m_c.fraCommand->setAcceptDrops(true);

    auto button = [this](const QString& caption, int left, int top) {
        auto* b = new QPushButton(caption, m_c.fraCommand);
        Place(b, left, top, 1695, 375);
        return b;
    };
    m_c.cmdFileOpen = button(QStringLiteral("画像の選択(&I)"), 120, 240);
    m_c.cmdPrinterProperty = button(QStringLiteral("プリンタの設定(&S)"), 1920, 240);
    m_c.cmdPrintout = button(QStringLiteral("印刷(&P)"), 120, 720);
    m_c.cmdOption = button(QStringLiteral("設定(&O)"), 1920, 720);
    m_c.cmdExit = button(QStringLiteral("終了(&X)"), 1920, 1200);

    m_c.lblDebugMode =
        AutoSizeLabel(m_c.fraCommand, QStringLiteral("(デバッグモード)"), 360, 1200, 1245, 180);
    m_c.lblDebugMode->setStyleSheet(QStringLiteral("color: red;"));
    m_c.lblDebugMode->adjustSize();
    m_c.lblDebugMode->setVisible(false);

    m_c.lblPaperSize =
        AutoSizeLabel(m_c.fraCommand, QStringLiteral("用紙サイズ:"), 120, 1680, 900, 180);

    auto check = [this](const QString& caption, int left, int top, int width) {
        auto* c = new SwitchCheckBox(caption, m_c.fraCommand);
        Place(c, left, top, width, 255);
        return c;
    };
    m_c.chkCenter = check(QStringLiteral("紙の中央で印刷"), 720, 2040, 2055);
    m_c.chkKeepRatio = check(QStringLiteral("比率の維持"), 720, 2400, 2055);
    m_c.chkMaxPrint = check(QStringLiteral("紙いっぱいに印刷"), 960, 2760, 1815);
    m_c.chkMaxPrint->setEnabled(false);

    m_c.Label1 = AutoSizeLabel(m_c.fraCommand, QStringLiteral("左余白"), 120, 3120, 540, 180, true);
    m_c.sclPicX = LayoutSlider(m_c.fraCommand, 3120);
    m_c.txtPicX = LayoutText(m_c.fraCommand, 3120);
    m_c.Label2 = AutoSizeLabel(m_c.fraCommand, QStringLiteral("上余白"), 120, 3480, 540, 180, true);
    m_c.sclPicY = LayoutSlider(m_c.fraCommand, 3480);
    m_c.txtPicY = LayoutText(m_c.fraCommand, 3480);
    m_c.Label3 = AutoSizeLabel(m_c.fraCommand, QStringLiteral("幅"), 480, 3960, 180, 180, true);
    m_c.sclPicW = LayoutSlider(m_c.fraCommand, 3960);
    m_c.txtPicW = LayoutText(m_c.fraCommand, 3960);
    m_c.Label4 = AutoSizeLabel(m_c.fraCommand, QStringLiteral("高さ"), 360, 4320, 315, 180, true);
    m_c.sclPicH = LayoutSlider(m_c.fraCommand, 4320);
    m_c.txtPicH = LayoutText(m_c.fraCommand, 4320);
    const int unitTops[4] = {3120, 3480, 3960, 4320};
    for (int i = 0; i < 4; ++i)
        m_c.Label6[i] =
            AutoSizeLabel(m_c.fraCommand, QStringLiteral("mm"), 3360, unitTops[i], 270, 180);
}

QString FrmMain::AppPath() const {
    return m_files.programFolder;
}
QString FrmMain::SettingsFilePath() const {
    return m_files.settingsFile;
}

void FrmMain::ShowErrorReport(const Error& error, const QString& locationLine) {
    const QString text = ErrorReportText(error, locationLine);
    m_services.messageBoxes->Show(text, ProgramCaption(), MessageIcon::Critical);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// --- outer geometry in twips --------------------------------------------------------------

double FrmMain::outerLeftTwips() const {
    return PixelsToTwipsX(frameGeometry().x());
}
double FrmMain::outerTopTwips() const {
    return PixelsToTwipsY(frameGeometry().y());
}
double FrmMain::outerWidthTwips() const {
    return PixelsToTwipsX(outerSize().width());
}
double FrmMain::outerHeightTwips() const {
    return PixelsToTwipsY(outerSize().height());
}

QSize FrmMain::outerSize() const {
    // Until the frame is taken off, the outer size is the one asked for: the window system
    // may already know the frame that the window does not wear yet.
    if (m_pendingOuterSize.isValid() && size() == m_pendingClientSize)
        return m_pendingOuterSize;
    return frameGeometry().size();
}

void FrmMain::moveOuterTwips(const TwipsRect& place) {
    moveOuterTwips(place.left, place.top, place.width, place.height);
}

void FrmMain::moveOuterTwips(double left, double top, double width, double height) {
    // The frame's own size is known once the window system has decorated the window; until
    // then frame and client coincide.
    const int frameW = frameGeometry().width() - this->width();
    const int frameH = frameGeometry().height() - this->height();
    move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    resize(std::max(0, TwipsToPixelsX(width) - frameW),
           std::max(0, TwipsToPixelsY(height) - frameH));
    // Before the window is first shown its frame is unknown; keep the outer size asked for
    // and take the frame off once the window manager has framed the window.
    m_pendingOuterSize =
        isVisible() ? QSize() : QSize(TwipsToPixelsX(width), TwipsToPixelsY(height));
    m_pendingClientSize = size();
}

void FrmMain::KeepOnScreen() {
    const QPoint corner = frameGeometry().topLeft();
    const QScreen* screen = QGuiApplication::screenAt(corner);
    if (!screen)
        return;
    const QSize outer = outerSize();
    const QSize minimum(TwipsToPixelsX(MinimumOuterWidthTwips),
                        TwipsToPixelsY(MinimumOuterHeightTwips));
    const QSize kept = SizeKeptOnScreen(corner, outer, screen->availableGeometry(), minimum);
    if (kept != outer)
        moveOuterTwips(outerLeftTwips(), outerTopTwips(), PixelsToTwipsX(kept.width()),
                       PixelsToTwipsY(kept.height()));
}

void FrmMain::TakeOffKnownFrame() {
    if (!m_pendingOuterSize.isValid())
        return;
    // Resized since by someone else (the minimum-size rule, the user): that size stands.
    if (size() != m_pendingClientSize) {
        m_pendingOuterSize = QSize();
        return;
    }
    // A window manager frames the window some time after it is shown (the frame is then
    // announced with the move into the frame); until then frame and client coincide.
    const QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        return;
    const QSize outer = m_pendingOuterSize;
    m_pendingOuterSize = QSize();
    resize(outer - frame);
}

void FrmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    TakeOffKnownFrame();
}

void FrmMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    TakeOffKnownFrame();
}

// --- resize rule --------------------------------------------------------------------------

void FrmMain::resizeEvent(QResizeEvent*) {
    TakeOffKnownFrame();
    ApplyResizeRule();
}

void FrmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        ApplyResizeRule();
    QWidget::changeEvent(event);
}

void FrmMain::ApplyResizeRule() {
    if (isMinimized())
        return;
    // The outer size never goes below the minimum; a smaller window is enlarged (which runs
    // this rule again through the resize event).
    const QSize minimum(TwipsToPixelsX(MinimumOuterWidthTwips),
                        TwipsToPixelsY(MinimumOuterHeightTwips));
    if (const auto enlarged = EnlargedClientSize(frameGeometry().size(), size(), minimum)) {
        resize(*enlarged);
        if (EnlargedClientSize(frameGeometry().size(), size(), minimum))
            return; // the window system refused; it will resize us again
    }
    const MainWindowParts parts = ArrangeMainWindow(frameGeometry().size(), minimum,
                                                    TwipsToPixelsX(CommandColumnFromRightTwips));
    m_c.picBack->setGeometry(parts.previewArea);
    m_c.fraCommand->move(parts.commandColumnLeft, m_c.fraCommand->y());
    // What lies below the frame goes with it.
    for (QWidget* below :
         {static_cast<QWidget*>(m_c.cmdCalibration), static_cast<QWidget*>(m_c.lblPrinterName),
          static_cast<QWidget*>(m_c.lblResolution)})
        below->move(parts.commandColumnLeft + TwipsToPixelsX(120), below->y());
}

// --- options -----------------------------------------------------------------------------

void FrmMain::cmdOption_Click() {
    // A new dialog each time, loaded from the current settings; the main window takes no
    // input until it is closed.
    FrmOption dialog(m_settings, *m_services.messageBoxes, *m_services.folderBrowser, windowIcon());
    dialog.exec();
}

// --- shutdown -----------------------------------------------------------------------------

void FrmMain::closeEvent(QCloseEvent* event) {
    // The close box, the system menu and a session ending all run the exit steps.
    cmdExit_Click();
    event->accept();
}

void FrmMain::cmdExit_Click() {
    if (m_ended)
        return;
    m_ended = true;
    m_printer.ReleasePrinter();
    try {
        SaveSettings();
    } catch (const Error&) { // NOLINT(bugprone-empty-catch): the failure is left as it is.
        // A settings file that cannot be written at exit (read-only folder, full disk) must
        // not keep the program from ending; the old file stays whole.
    }
    if (m_services.endProgram)
        m_services.endProgram();
}

void FrmMain::EndOnSignal() {
    if (m_refused || m_ended) {
        // Nothing to save: end whatever loop still runs (a refused start's box, or a loop
        // that began after the shutdown steps).
        if (m_services.endProgram)
            m_services.endProgram();
        return;
    }
    cmdExit_Click();
}

void FrmMain::SaveSettings() {
    SettingTexts texts = SettingsKeyTexts(CurrentSettings());
    m_unreadSettings.ApplyTo(texts);
    if (m_files.inUserFolders)
        CreateFolderPath(m_files.settingsFolder);
    SaveSettingsFile(SettingsFilePath(), texts, m_storedSettings);
}

SettingsValues FrmMain::CurrentSettings() const {
    SettingsValues v;
    v.xpos = static_cast<float>(outerLeftTwips());
    v.ypos = static_cast<float>(outerTopTwips());
    v.xsize = static_cast<float>(outerWidthTwips());
    v.ysize = static_cast<float>(outerHeightTwips());
    const LayoutModel& model = m_layout->model();
    v.center = model.switchValue(LayoutModel::Switch::Center);
    v.keepRatio = model.switchValue(LayoutModel::Switch::KeepRatio);
    v.maxPrint = model.switchValue(LayoutModel::Switch::MaxPrint);
    v.pluginPlace = m_settings.PluginPlace;
    v.pluginPath = m_settings.PluginPath;
    v.notDupRun = m_settings.NotDupRun;
    v.printerName = m_printer.PrinterNameToSave();
    return v;
}

void FrmMain::ShowPictureInfo() {
    m_c.lblPrinterName->setText(m_printer.MyPrinter.DeviceName.isEmpty()
                                    ? QString()
                                    : QStringLiteral("プリンタ: ") +
                                          m_printer.MyPrinter.DeviceName);
    PictureResolution resolution;
    QSize pixels;
    if (m_c.imgPicture->hasPicture()) {
        pixels = m_c.imgPicture->picture()->PixelSize();
        using Field = LayoutModel::Field;
        const LayoutModel& model = m_layout->model();
        // The size as the print reads it; a text that is not a number yet shows nothing.
        try {
            resolution = ResolutionAt(pixels, ReadMillimetres(model.text(Field::W)),
                                      ReadMillimetres(model.text(Field::H)));
        } catch (const Error&) {
            resolution = {};
        }
    }
    m_c.lblResolution->setText(ResolutionText(pixels, resolution));
    // A low resolution is marked in colour as well as in words.
    m_c.lblResolution->setStyleSheet(resolution.low() ? QStringLiteral("color: #c00000;")
                                                      : QString());
}

} // namespace quorrel

// Every text that the dialogs show a user is Japanese: Qt's print dialog (its options, the
// printer's properties, its question before a file is replaced), the printer-settings dialog,
// the open dialog (its detail view and its context menu), the folder browser and the program's
// message box. The texts are
// collected from the real dialogs, opened by the program's own code, as they are shown.
#include "app/frm_main.h"
#include "app/program_names.h"
#include "platform/printing/printer_settings.h"
#include "platform/qt_folder_browser.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_open_dialog.h"
#include "platform/system/error.h"
#include "print/printer_state.h"
#include "print_fixture.h"
#include "support/case_name.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeView>

namespace quorrel::test {
namespace {

// One text a dialog shows, and where.
struct Shown {
    // A path from the dialog down to the widget, such as "print dialog [tab] / QLabel name"; it
    // appears only in the message of a failed check, to find the widget again.
    QString where;
    QString text;
};

// The texts a window shows: its title, and of every widget a user can see in it, labels,
// buttons, group boxes, tabs, list entries, column headers, the rows of its lists, place
// holders and tool tips.
class TextCollector {
  public:
    // A snapshot of the window as it stands at the call. findChildren goes down through all levels
    // but leaves out the window itself, so that is put in front. Widgets on a tab page that is not
    // current count as hidden and are skipped, which is why a window with tabs goes through
    // EveryTab.
    void Window(QWidget* top, const QString& where) {
        Add(where + QStringLiteral(" / title"), top->windowTitle());
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        for (QWidget* w : widgets)
            if (w == top || w->isVisibleTo(top))
                Widget(w, where + QStringLiteral(" / ") + w->metaObject()->className() +
                              QStringLiteral(" ") + w->objectName());
    }

    // Every page of the tab widgets of a window, one after the other.
    void EveryTab(QWidget* top, const QString& where) {
        // Visibility is asked when a bar's turn comes, so a bar on a page that is not in front at
        // that moment is passed over.
        for (QTabBar* tabs : top->findChildren<QTabBar*>()) {
            if (!tabs->isVisibleTo(top))
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                    continue;
                // The page has to be current, and its pending events handled, before Window looks,
                // or its widgets would still count as hidden. Texts outside the tabs are collected
                // again for each page; the repeats do no harm, since each entry is checked by
                // itself.
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                Window(top, where + QStringLiteral(" [") + tabs->tabText(i) + u']');
            }
        }
        // This pass makes the method work for a window without tab bars too, where the loop above
        // collects nothing.
        Window(top, where);
    }

    // A menu paints its actions itself and has no child widget for each of them, so Window would
    // miss their texts. Separators without text are dropped in Add; submenus are not entered.
    void Menu(QMenu* menu, const QString& where) {
        for (QAction* action : menu->actions())
            if (action->isVisible())
                Add(where + QStringLiteral(" / menu"), action->text());
    }

    std::vector<Shown> shown;

  private:
    void Add(const QString& where, const QString& text) {
        // Blank texts are dropped here, so callers may pass whatever a widget returns. The text is
        // stored as it was, not trimmed.
        if (!text.trimmed().isEmpty())
            shown.push_back({where, text});
    }

    // The casts are tried one after the other, not as alternatives, because a widget may have
    // several kinds of text; a cast that does not fit gives null and adds nothing.
    void Widget(QWidget* w, const QString& where) {
        Add(where + QStringLiteral(" tooltip"), w->toolTip());
        // Rich text is turned into plain text first, or tag names such as "br" would be taken for
        // foreign words.
        if (auto* label = qobject_cast<QLabel*>(w))
            Add(where, Qt::mightBeRichText(label->text())
                           ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                           : label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            Add(where, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            Add(where, group->title());
        // Just the placeholder is read: the text in the field is content, such as a file name, and
        // not a text of the dialog.
        if (auto* line = qobject_cast<QLineEdit*>(w))
            Add(where + QStringLiteral(" placeholder"), line->placeholderText());
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)) {
                    Add(where, tabs->tabText(i));
                    Add(where + QStringLiteral(" tooltip"), tabs->tabToolTip(i));
                }
        // All entries are read, also those that show only when the list is dropped down.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                Add(where, combo->itemText(i));
        // QHeaderView is itself a QAbstractItemView, so it has to be tested first; otherwise a
        // header would be read as a list of rows and its titles would be missed.
        if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (QAbstractItemModel* model = header->model())
                for (int i = 0; i < header->count(); ++i)
                    if (!header->isSectionHidden(i))
                        Add(where, model->headerData(i, header->orientation()).toString());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            Rows(*view, where);
        }
    }

    // The rows of a list or the detail view, every column shown, the first levels only.
    void Rows(QAbstractItemView& view, const QString& where) {
        QAbstractItemModel* model = view.model();
        if (!model)
            return;
        // Null for a view that is no tree; then no column counts as hidden and all columns of the
        // model are read.
        auto* tree = qobject_cast<QTreeView*>(&view);
        const QModelIndex root = view.rootIndex();
        // At most 50 rows directly under the view's root are read, so that a large folder does not
        // slow the test; children of these rows are not visited.
        for (int row = 0; row < std::min(model->rowCount(root), 50); ++row)
            for (int column = 0; column < model->columnCount(root); ++column)
                if (!tree || !tree->isColumnHidden(column))
                    Add(where + QStringLiteral(" row"),
                        model->index(row, column, root).data().toString());
    }
};

// Latin words a Japanese user reads as they are, kept to a few: the OK button (so in every
// Japanese program), PDF, the units of the paper's size, data sizes, picture formats in file
// types.
const QStringList LatinWords = {
    QStringLiteral("OK"), QStringLiteral("PDF"), QStringLiteral("mm"),   QStringLiteral("in"),
    QStringLiteral("pt"), QStringLiteral("pc"),  QStringLiteral("DD"),   QStringLiteral("CC"),
    QStringLiteral("KB"), QStringLiteral("MB"),  QStringLiteral("JPEG"), QStringLiteral("PNG")};

// The names a dialog shows as they are: names of the printers and what the scheduler says of
// them (make and model, location), names of paper sizes (as Qt and the printers give them),
// the names of files and folders and their paths, glob patterns of the file types.
class Names {
  public:
    // Two lists with different strength. Names in m_names are cut out wherever they occur in a
    // text, while those in m_whole excuse a text only if it is nothing but that name. A paper size
    // may be an ordinary English word such as "Letter", and cutting it out of a longer sentence
    // would hide a missing translation.
    Names() {
        for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
            m_names << printer.printerName() << printer.makeAndModel() << printer.location()
                    << printer.description();
            for (const QPageSize& size : printer.supportedPageSizes())
                m_whole << size.name();
        }
        for (int id = 0; id <= QPageSize::LastPageSize; ++id)
            m_whole << QPageSize(static_cast<QPageSize::PageSizeId>(id)).name();
        m_names << QDir::home().dirName() << ProgramCaption();
    }

    // Takes the folder's own name and its direct entries as they are at the call, so it must run
    // after the files are made and before ForeignWords is asked. The name of a temporary folder
    // contains random Latin letters that would otherwise be reported.
    void AddFiles(const QDir& folder) {
        m_names << folder.dirName();
        for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            m_names << entry.fileName();
    }

    // The Latin words of the text that are no names and not of the few kept as they are.
    QStringList ForeignWords(QString text) const {
        // Has to come before any cutting, since the comparison needs the text as it was shown.
        if (m_whole.contains(text))
            return {};
        // From a slash up to the next white space: "/tmp/ab/photo.png" goes as one piece, but of
        // "/tmp/a bc" the "bc" remains. A space takes its place, so that letters on both sides do
        // not join into a new word.
        static const QRegularExpression path(QStringLiteral("(/[^/\\s]*)+"));
        text.replace(path, QStringLiteral(" "));
        QStringList longestFirst = m_names;
        // With the names "Sheet" and "SheetAB", cutting the short one first would turn "SheetAB"
        // into " AB" and report "AB". The sort works on a copy, as the method is const.
        std::sort(longestFirst.begin(), longestFirst.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        // The empty check matters: a printer may have no location or description, and replacing an
        // empty string puts a space between all characters. No word of two letters would be left
        // and any text would pass.
        for (const QString& name : longestFirst)
            if (!name.isEmpty())
                text.replace(name, QStringLiteral(" "));
        // Removes patterns such as "*.jpg" from the file types; "*.*" does not match, but has no
        // letters to report either.
        static const QRegularExpression glob(QStringLiteral("\\*\\.\\w+"));
        text.remove(glob);
        // Two letters at least, so that the single letter of an access key, as in "(&P)", or of a
        // paper size, as in "A4", is not reported. Words are compared with LatinWords in exact
        // case: "OK" passes, "Ok" does not.
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        QStringList foreign;
        for (const QRegularExpressionMatch& m : word.globalMatch(text))
            if (!LatinWords.contains(m.captured()))
                foreign << m.captured();
        return foreign;
    }

  private:
    // Cut out of a text wherever they occur; may hold empty strings and duplicates.
    QStringList m_names;
    // Excuse a text only when they equal all of it.
    QStringList m_whole;
};

// The parameter of the fixture below, which therefore has to be declared first; "class
// DialogTexts" in the signature serves as its forward declaration. The name becomes part of the
// test's name, so it must consist of letters and digits. run must close each dialog it opens, or
// the test does not go on.
struct DialogCase {
    const char* name;
    // Opens the dialog through the program's code and collects its texts while it is shown.
    std::function<void(class DialogTexts&, TextCollector&)> run;
};

// GoogleTest finds this by argument lookup; without it a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogTexts : public RealDialogsTest, public ::testing::WithParamInterface<DialogCase> {
  public:
    void SetUp() override {
        RealDialogsTest::SetUp();
        ASSERT_TRUE(files.isValid());
        // Sizes of every kind the size column writes: bytes, KB, MB.
        for (const auto& [name, size] : {std::pair{"写真.jpg", 1}, std::pair{"photo.png", 3000},
                                         std::pair{"メモ.txt", 2500000}}) {
            QFile file(files.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(size, 'x'));
            ASSERT_TRUE(file.flush());
            // A fixed time, whatever the hour of the run: the date column's text is known.
            ASSERT_TRUE(file.setFileTime(ListedTime, QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("アルバム")));
    }

    using RealDialogsTest::WhenShown;

    // The print dialog over the window, on the printer that entry of its list names.
    void PrintDialog(const QString& printer, const std::function<void(QPrintDialog*)>& action) {
        // The action is set up before ShowPrinter, which does not return while the dialog is open.
        // It must end by rejecting the dialog: the cancelled dialog is expected to come back as an
        // Error.
        WhenShown<QPrintDialog>([printer, action](QPrintDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            if (!printers) {
                ADD_FAILURE() << "the print dialog has no printer list";
                // Without this the dialog would stay open and the test would hang instead of
                // failing.
                dialog->reject();
                return;
            }
            // findText gives -1 for a name that is not listed, so the caller has to pass the name
            // exactly as the list shows it.
            printers->setCurrentIndex(printers->findText(printer));
            action(dialog);
        });
        EXPECT_THROW(window().printer().ShowPrinter(PrintDialogFlags), Error);
    }

    // The button is found by its caption, put through the same translation as the dialog's own.
    // The caption ends in ">>" while the options are folded away, so options already open are not
    // closed again.
    static void ShowOptions(QPrintDialog* dialog) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QPrintDialog::tr("&Options >>"))
                button->click();
    }

    // The properties dialog of the print dialog's printer, every tab.
    static void Properties(QPrintDialog* dialog, TextCollector& texts, const QString& where) {
        // Set up before the click, because the click returns only once the properties dialog is
        // closed, and closing it is this action's task. The label is copied, while texts is a
        // reference and must outlive the dialog.
        WhenShown([&texts, where](QWidget* properties) {
            texts.EveryTab(properties, where);
            properties->close();
        });
        if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("properties")))
            button->click();
        else
            ADD_FAILURE() << "no properties button";
    }

    // The action has to close the dialog, since GetOpenFileName waits for it. The filter is
    // written as pairs of label and patterns divided by bars, with semicolons between patterns.
    // The preset file lies in the temporary folder, whose entries the tests look for.
    std::optional<QString> OpenDialog(const std::function<void(QFileDialog*)>& action) {
        WhenShown<QFileDialog>(action);
        OpenFileRequest request;
        request.owner = &window();
        request.title = QStringLiteral("ファイルを開く");
        request.filter = QStringLiteral("画像ファイル|*.jpg;*.png|すべてのファイル|*.*");
        request.fileName = files.filePath(QStringLiteral("写真.jpg"));
        return QtOpenDialogs().GetOpenFileName(request);
    }

    // Waits until the dialog's detail view lists the folder's entries with their types.
    static void WhenListed(QFileDialog* dialog, const std::function<void()>& action) {
        // The file system model reads a folder in the background, so its rows come in after the
        // dialog is shown. A timer polls for them while the dialog's own event loop keeps running;
        // waiting in a loop here would hold that up.
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* mode = dialog->findChild<QAbstractButton*>(QStringLiteral("detailModeButton"));
        if (!details || !mode) {
            ADD_FAILURE() << "no detail view";
            dialog->reject();
            return;
        }
        mode->click();
        auto* poll = new QTimer(dialog);
        // Shared, because the lambda keeps its captures as constant copies and could not count in
        // a plain int.
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, dialog, [=] {
            QAbstractItemModel* model = details->model();
            const QModelIndex root = details->rootIndex();
            // The picture types admit 写真.jpg and photo.png, and with the folder アルバム that makes 3
            // rows. Rows can arrive before their details, so the type in column 2 must be filled
            // in as well.
            bool listed = model->rowCount(root) >= 3;
            for (int row = 0; listed && row < model->rowCount(root); ++row)
                listed = !model->index(row, 2, root).data().toString().isEmpty();
            // 500 fruitless polls at 20 ms each are about 10 seconds. After that the action still
            // runs, though the check fails, because it is the action that closes the dialog.
            if (listed || ++*tries > 500) {
                // Stopped before anything else: the action and processEvents handle events, and a
                // further timeout among them would start the action a second time.
                poll->stop();
                EXPECT_TRUE(listed)
                    << "the folder was not listed: " << model->rowCount(root) << " rows";
                QApplication::processEvents();
                action();
            }
        });
        poll->start(20);
    }

    FrmMain& window() { return m_folder->window(); }
    QTemporaryDir files;
    // The files' modification time, local: an hour of one digit, as the Japanese way writes it.
    static inline const QDateTime ListedTime{QDate(2027, 1, 5), QTime(2, 46)};
};

// The detail view's size, type and date columns are as wide as their headers and as every text
// they show, a date the Japanese way and the widest date among them; the places beside it show
// their names whole.
// The detail view still sorts by the column whose header is clicked: by size, the smallest
// first, then the largest first.
TEST_F(DialogTexts, OpenDialogSortsBySize) {
    QStringList ascending;
    QStringList descending;
    OpenDialog([&](QFileDialog* d) {
        // The types shown at first leave out メモ.txt, the largest file, so the last entry, "*.*",
        // is chosen.
        d->selectNameFilter(d->nameFilters().back()); // every file
        // d is copied because it is a parameter of the outer lambda, which has returned by the
        // time the timer calls this one. The lists can be captured by reference, as OpenDialog
        // does not return before the dialog is closed.
        WhenListed(d, [&, d] {
            auto* details = d->findChild<QTreeView*>(QStringLiteral("treeView"));
            auto names = [details] {
                QStringList listed;
                QAbstractItemModel* model = details->model();
                for (int row = 0; row < model->rowCount(details->rootIndex()); ++row) {
                    const QModelIndex size = model->index(row, 1, details->rootIndex());
                    if (!size.data().toString().isEmpty()) // folders have none
                        listed << model->index(row, 0, details->rootIndex()).data().toString();
                }
                return listed;
            };
            details->sortByColumn(1, Qt::AscendingOrder);
            QApplication::processEvents();
            ascending = names();
            details->sortByColumn(1, Qt::DescendingOrder);
            QApplication::processEvents();
            descending = names();
            d->reject();
        });
    });
    // Compared as text, 2500000 would come before 3000; this order holds for a sort by the number
    // of bytes.
    EXPECT_EQ(ascending, (QStringList{QStringLiteral("写真.jpg"), QStringLiteral("photo.png"),
                                      QStringLiteral("メモ.txt")}));
    EXPECT_EQ(descending, (QStringList{QStringLiteral("メモ.txt"), QStringLiteral("photo.png"),
                                       QStringLiteral("写真.jpg")}));
}

TEST_F(DialogTexts, OpenDialogsColumnsFitTheirTexts) {
    OpenDialog([](QFileDialog* d) {
        WhenListed(d, [d] {
            auto* details = d->findChild<QTreeView*>(QStringLiteral("treeView"));
            QHeaderView* header = details->header();
            const QFontMetrics headerFont(header->font());
            const QFontMetrics rowFont(details->font());
            const QLocale japanese(QLocale::Japanese, QLocale::Japan);
            const QString widestDate = japanese.toString(
                QDateTime(QDate(2088, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
            EXPECT_EQ(widestDate, QStringLiteral("2088/12/28 20:58"));
            QAbstractItemModel* model = details->model();
            const QModelIndex root = details->rootIndex();
            for (int column = 1; column <= 3; ++column) {
                const QString title = model->headerData(column, Qt::Horizontal).toString();
                const int width = header->sectionSize(column);
                EXPECT_GE(width, headerFont.horizontalAdvance(title)) << title.toStdString();
                QStringList texts;
                for (int row = 0; row < model->rowCount(root); ++row)
                    texts << model->index(row, column, root).data().toString();
                if (column == 3)
                    texts << widestDate;
                for (const QString& text : texts)
                    EXPECT_GE(width, rowFont.horizontalAdvance(text))
                        << title.toStdString() << ": " << text.toStdString();
            }
            // At the size the dialog opens with, the date column is in sight.
            EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3),
                      details->viewport()->width());
            QString shown;
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == QStringLiteral("写真.jpg"))
                    shown = model->index(row, 3, root).data().toString();
            EXPECT_EQ(shown, QStringLiteral("2027/01/05 2:46"));

            auto* places = d->findChild<QListView*>(QStringLiteral("sidebar"));
            ASSERT_NE(places, nullptr);
            for (int row = 0; row < places->model()->rowCount(); ++row) {
                const QModelIndex place = places->model()->index(row, 0);
                const QString name = place.data().toString();
                EXPECT_LE(places->visualRect(place).left() +
                              places->sizeHintForIndex(place).width(),
                          places->viewport()->width())
                    << name.toStdString();
            }
            d->reject();
        });
    });
}

TEST_P(DialogTexts, AreJapaneseButForNames) {
    TextCollector texts;
    GetParam().run(*this, texts);
    // Without this a dialog whose texts were never collected would pass, as the loop below would
    // have nothing to check.
    ASSERT_FALSE(texts.shown.empty());
    Names names;
    names.AddFiles(QDir(files.path()));
    for (const Shown& s : texts.shown) {
        const QStringList foreign = names.ForeignWords(s.text);
        EXPECT_TRUE(foreign.isEmpty()) << s.where.toStdString() << ": \"" << s.text.toStdString()
                                       << "\" (" << foreign.join(u' ').toStdString() << ')';
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogTexts,
    ::testing::Values(
        DialogCase{"PrintDialogWithItsOptions",
                   [](DialogTexts& test, TextCollector& texts) {
                       test.PrintDialog(SheetA, [&texts](QPrintDialog* d) {
                           DialogTexts::ShowOptions(d);
                           texts.EveryTab(d, QStringLiteral("print dialog"));
                           d->reject();
                       });
                   }},
        DialogCase{"PrintDialogOnThePdfPrinter",
                   [](DialogTexts& test, TextCollector& texts) {
                       test.PrintDialog(QtSpooler::PdfPrinterName(), [&texts](QPrintDialog* d) {
                           DialogTexts::ShowOptions(d);
                           texts.EveryTab(d, QStringLiteral("print dialog"));
                           d->reject();
                       });
                   }},
        DialogCase{"PropertiesOfAQueue",
                   [](DialogTexts& test, TextCollector& texts) {
                       test.PrintDialog(SheetA, [&texts](QPrintDialog* d) {
                           DialogTexts::Properties(d, texts, QStringLiteral("properties"));
                           d->reject();
                       });
                   }},
        DialogCase{"PropertiesOfThePdfPrinter",
                   [](DialogTexts& test, TextCollector& texts) {
                       test.PrintDialog(QtSpooler::PdfPrinterName(), [&texts](QPrintDialog* d) {
                           DialogTexts::Properties(d, texts, QStringLiteral("properties"));
                           d->reject();
                       });
                   }},
        DialogCase{"QuestionBeforeAFileIsReplaced",
                   [](DialogTexts& test, TextCollector& texts) {
                       const QString existing = test.files.filePath(QStringLiteral("写真.jpg"));
                       test.PrintDialog(
                           QtSpooler::PdfPrinterName(), [&texts, existing](QPrintDialog* d) {
                               auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
                               auto* buttons = d->findChild<QDialogButtonBox*>();
                               if (!file || !buttons) {
                                   ADD_FAILURE() << "no file field or buttons";
                                   d->reject();
                                   return;
                               }
                               file->setText(existing);
                               DialogTexts::WhenShown([&texts](QWidget* question) {
                                   texts.Window(question, QStringLiteral("question"));
                                   question->close(); // no: the file stays
                               });
                               buttons->button(QDialogButtonBox::Ok)->click();
                               d->reject();
                           });
                   }},
        DialogCase{"PrinterSettingsDialog",
                   [](DialogTexts& test, TextCollector& texts) {
                       DialogTexts::WhenShown([&texts](QWidget* d) {
                           texts.Window(d, QStringLiteral("printer settings"));
                           d->close();
                       });
                       test.window().cmdPrinterProperty()->click();
                   }},
        DialogCase{"MessageBox",
                   [](DialogTexts& test, TextCollector& texts) {
                       DialogTexts::WhenShown([&texts](QWidget* box) {
                           texts.Window(box, QStringLiteral("message box"));
                           box->close();
                       });
                       QtMessageBoxes boxes;
                       boxes.setOwner(&test.window());
                       boxes.Show(QStringLiteral("利用できるプリンタがありません。"),
                                  ProgramCaption(), MessageIcon::Critical);
                   }},
        DialogCase{"OpenDialogInDetail",
                   [](DialogTexts& test, TextCollector& texts) {
                       test.OpenDialog([&texts](QFileDialog* d) {
                           DialogTexts::WhenListed(d, [d, &texts] {
                               texts.Window(d, QStringLiteral("open dialog"));
                               d->reject();
                           });
                       });
                   }},
        DialogCase{"OpenDialogsContextMenu",
                   [](DialogTexts& test, TextCollector& texts) {
                       test.OpenDialog([&texts](QFileDialog* d) {
                           DialogTexts::WhenListed(d, [d, &texts] {
                               auto* details = d->findChild<QTreeView*>(QStringLiteral("treeView"));
                               // The menu is read once it is shown: Qt 6.4 runs it in a loop
                               // of its own within the request, Qt 6.8 shows it and returns.
                               DialogTexts::WhenShown([&texts, d](QWidget* menu) {
                                   if (auto* m = qobject_cast<QMenu*>(menu))
                                       texts.Menu(m, QStringLiteral("context menu"));
                                   else
                                       ADD_FAILURE() << "no context menu";
                                   menu->close();
                                   d->reject();
                               });
                               const QRect first = details->visualRect(
                                   details->model()->index(0, 0, details->rootIndex()));
                               emit details->customContextMenuRequested(first.center());
                           });
                       });
                   }},
        DialogCase{"FolderBrowser",
                   [](DialogTexts& test, TextCollector& texts) {
                       DialogTexts::WhenShown([&texts](QWidget* d) {
                           texts.Window(d, QStringLiteral("folder browser"));
                           d->close();
                       });
                       QtFolderBrowser().BrowseForFolder(&test.window(),
                                                         QStringLiteral("フォルダの参照"));
                   }}),
    CaseName());

} // namespace
} // namespace quorrel::test

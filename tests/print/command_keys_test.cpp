// A command started from the keyboard, by its access key or by Enter or Space on its focused
// button, first commits the text being typed, as a click with the mouse does: the command sees
// the committed rectangle, and a refused entry is back at the slider's value before it runs.
#include "app/frm_main.h"
#include "layout/picture_image.h"
#include "layout/window_layout.h"
#include "print_fixture.h"
#include "support/case_name.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace quorrel::test {
namespace {

enum class Start { AccessKey, EnterOnButton, SpaceOnButton };

struct KeyCase {
    const char* name;
    Start start;
    Qt::Key accessKey; // P: the print command, S: the printer settings
    const char* typed;
    // What the command's dialog sees.
    const char* text;
    int slider;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// What the window shows when the command's printer dialog opens.
struct Seen {
    QString text;
    int slider = -1;
    float imageLeft = -1;
    int reports = -1;
};

class CommandKeys : public CupsTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    void SetUp() override {
        CupsTest::SetUp();
        MakeProgram("PrinterName=SheetA");
        FrmMain& w = window();
        ASSERT_TRUE(w.Form_Load({}));
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.imgPicture()->setPicture(QImage(40, 30, QImage::Format_RGB32));
        w.layout().model().PictureLoaded(40, 30);
        m_dialogs->answer = [this](PrintDialogRecord&) {
            seen = {window().txtPicX()->text(), window().sclPicX()->value(),
                    window().imgPicture()->mmLeft(),
                    static_cast<int>(folder().messages().shown.size())};
            return false; // cancelled: the command ends there
        };
    }
    Seen seen;
};

TEST_P(CommandKeys, CommitTheTypedTextBeforeTheCommandRuns) {
    const KeyCase& c = GetParam();
    FrmMain& w = window();
    QPushButton* button = c.accessKey == Qt::Key_P ? w.cmdPrintout() : w.cmdPrinterProperty();
    w.txtPicX()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.txtPicX(), QString::fromLatin1(c.typed));
    switch (c.start) {
    case Start::AccessKey:
        QTest::keyClick(&w, c.accessKey, Qt::AltModifier);
        break;
    case Start::EnterOnButton:
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        break;
    case Start::SpaceOnButton:
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        break;
    }
    // A button pressed by its access key clicks a moment later.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->shown.size(), std::size_t{1}, 5000);
    EXPECT_EQ(seen.text, QString::fromLatin1(c.text));
    EXPECT_EQ(seen.slider, c.slider);
    EXPECT_EQ(seen.imageLeft, static_cast<float>(c.slider / 10.0));
    EXPECT_EQ(seen.reports, 0);
    EXPECT_TRUE(button->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Print, CommandKeys,
    ::testing::Values(
        KeyCase{"PrintByAccessKey", Start::AccessKey, Qt::Key_P, "120", "120.00", 1200},
        KeyCase{"PrintByAccessKeyRefused", Start::AccessKey, Qt::Key_P, "abc", "0.00", 0},
        KeyCase{"SettingsByAccessKey", Start::AccessKey, Qt::Key_S, "20.5", "20.50", 205},
        KeyCase{"SettingsByAccessKeyRefused", Start::AccessKey, Qt::Key_S, "-5", "0.00", 0},
        KeyCase{"PrintByEnterOnTheButton", Start::EnterOnButton, Qt::Key_P, "120", "120.00", 1200},
        KeyCase{"PrintBySpaceOnTheButton", Start::SpaceOnButton, Qt::Key_P, "abc", "0.00", 0}),
    CaseName());

} // namespace
} // namespace quorrel::test

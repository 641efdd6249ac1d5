/*
 * Exercises a RendletBinding from its first call through to its failures, with scripted plug-ins
 * as the modules it is asked about. The plug-in is loaded by the test itself and passed in as a
 * handle, while the binding finds Rendlet.so in the folder it was constructed with. The successful
 * cases check return values, what is left in the caller's buffer and when the library becomes
 * loaded. The failing cases vary only what stands in the folder as Rendlet.so and compare the
 * error numbers thrown.
 */
#include "common/error_numbers.h"
#include "picture/rendlet_binding.h"
#include "platform/system/error.h"
#include "plugin_folder.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::IsLibraryLoaded;
using quorrel::test::PluginFolder;

namespace {

// The error number a call throws; 0 when it returns.
std::int32_t ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        // Only Error is turned into a number; an exception of another type leaves this function
        // and fails the test.
        return error.number();
    }
    return 0;
}

TEST(RendletBinding, LoadsTheLibraryFromTheProgramFolderAndKeepsIt) {
    PluginFolder program;
    program.addCopy(QStringLiteral(QUORREL_BIN_DIR "/Rendlet.so"), QStringLiteral("Rendlet.so"));
    program.addScripted(QStringLiteral("pic_pi_mag"), QStringLiteral("a.spi"));
    const QString rendletPath = program.file(QStringLiteral("Rendlet.so"));
    ModuleHandle plugin = LoadLibraryFile(program.file(QStringLiteral("a.spi")));
    ASSERT_NE(plugin, nullptr);
    {
        RendletBinding rendlet(program.path());
        EXPECT_FALSE(IsLibraryLoaded(rendletPath)) << "nothing is loaded before the first call";

        QString buf(255, u' ');
        // The count leaves out the NUL: "00IN" gives 4, and the buffer then holds 4 characters,
        // the NUL and 250 untouched spaces, 255 in all.
        EXPECT_EQ(rendlet.GetPluginInfo(plugin, 0, buf, 255), 4);
        EXPECT_EQ(buf, QStringLiteral("00IN") + QChar(u'\0') + QString(250, u' '))
            << "the plug-in's text and NUL come back, the rest of the buffer as it went";
        EXPECT_TRUE(IsLibraryLoaded(rendletPath));

        buf = QString(255, u' ');
        EXPECT_EQ(rendlet.GetPluginInfo(plugin, 2, buf, 255), 10);
        EXPECT_EQ(buf.left(10), QStringLiteral("*.PIC;*.PI"));

        // Both pointers start non-null, so finding them null afterwards proves that the plug-in's
        // GetPicture, which clears them and returns 2, was reached through the binding.
        void* info = &buf;
        void* bits = &buf;
        EXPECT_EQ(rendlet.GetPicture(plugin, QStringLiteral("/x/a.pic"), 0, &info, &bits), 2);
        EXPECT_EQ(info, nullptr);
        EXPECT_EQ(bits, nullptr);
        EXPECT_TRUE(IsLibraryLoaded(rendletPath));
    }
    FreeLibraryHandle(plugin);
}

TEST(RendletBinding, ABufferShorterThanItsLengthStillHasRoomForThePlugin) {
    PluginFolder program;
    program.addScripted(QStringLiteral("no_nul"), QStringLiteral("a.spi"));
    ModuleHandle plugin = LoadLibraryFile(program.file(QStringLiteral("a.spi")));
    ASSERT_NE(plugin, nullptr);
    RendletBinding rendlet(QStringLiteral(QUORREL_BIN_DIR));
    // The plug-in fills all 255 bytes it was offered; the text itself was shorter.
    QString buf = QStringLiteral("abc");
    EXPECT_EQ(rendlet.GetPluginInfo(plugin, 2, buf, 255), 255);
    // The return value still reports the plug-in's 255 bytes, but the string keeps the caller's
    // length: three of the 255 x's come back.
    EXPECT_EQ(buf, QStringLiteral("xxx"));
    FreeLibraryHandle(plugin);
}

TEST(RendletBinding, ProgramBindingIsOnePerFolderForTheWholeRun) {
    PluginFolder a, b;
    // Addresses are compared because identity is the point: the same path must yield the same
    // object, not an equal one.
    EXPECT_EQ(&ProgramRendlet(a.path()), &ProgramRendlet(a.path()));
    EXPECT_NE(&ProgramRendlet(a.path()), &ProgramRendlet(b.path()));
}

struct BindingFailure {
    const char* name;
    const char* rendletFile; // copied in as Rendlet.so; null: none, "": a text file
    std::int32_t pluginInfoError;
    std::int32_t pictureError;
};

class RendletBindingFailure : public ::testing::TestWithParam<BindingFailure> {};

TEST_P(RendletBindingFailure, RaisesTheLoadersError) {
    const BindingFailure& c = GetParam();
    PluginFolder program;
    // The null test comes first because the pointer is dereferenced next; an empty name falls
    // through to the text file.
    if (c.rendletFile && *c.rendletFile)
        program.addCopy(QString::fromUtf8(c.rendletFile), QStringLiteral("Rendlet.so"));
    else if (c.rendletFile)
        program.addFile(QStringLiteral("Rendlet.so"), "not a library\n");
    RendletBinding rendlet(program.path());
    QString buf(255, u' ');
    void* info = nullptr;
    void* bits = nullptr;
    EXPECT_EQ(ErrorOf([&] { rendlet.GetPluginInfo(nullptr, 0, buf, 255); }), c.pluginInfoError);
    EXPECT_EQ(ErrorOf([&] { rendlet.GetPicture(nullptr, QStringLiteral("a"), 0, &info, &bits); }),
              c.pictureError);
    // A failure to bind is raised again by the next call, not remembered as success.
    EXPECT_EQ(ErrorOf([&] { rendlet.GetPicture(nullptr, QStringLiteral("a"), 0, &info, &bits); }),
              c.pictureError);
}

// In the last case GetPluginInfo is exported, yet calling it must fail too: one absent entry point
// fails the whole binding.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendletBindingFailure,
    ::testing::Values(BindingFailure{"NoLibraryIsFileNotFound", nullptr, ErrorNumber::FileNotFound,
                                     ErrorNumber::FileNotFound},
                      BindingFailure{"NotALibraryIsLoadFailure", "", ErrorNumber::LibraryLoadFailed,
                                     ErrorNumber::LibraryLoadFailed},
                      BindingFailure{"MissingExportIsEntryPointNotFound", RENDLET_WITHOUT_PICTURE,
                                     ErrorNumber::EntryPointNotFound,
                                     ErrorNumber::EntryPointNotFound}),
    CaseName());

} // namespace

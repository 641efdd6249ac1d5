/*
 * Checks that Rendlet's two exports act as thin forwarders to a plug-in module whose handle the
 * caller passes in. Each test that reaches a probe first resets its record and sets its answer,
 * then calls through Rendlet and compares what the probe recorded with what was passed. The
 * library handles are shared by a whole suite, while the function pointers are looked up anew for
 * each test. A module that lacks the wanted function must give RENDLET_EXPORT_MISSING and leave
 * the caller's memory as it was.
 */
#include "bridge/plugin_api.h"
#include "platform/system/dynamic_library.h"
#include "probe_plugin.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>

using namespace quorrel;
using quorrel::test::NumberedName;

namespace {

// The cast is unchecked: Proc must match the export's real signature and calling convention, or
// the call is undefined.
template <typename Proc> Proc Export(ModuleHandle module, const char* name) {
    return reinterpret_cast<Proc>(FindExport(module, name));
}

// Rendlet.so as the program ships it, and a probe plug-in, both loaded from disk.
class Rendlet : public ::testing::Test {
  protected:
    // GoogleTest runs this once per suite, and the parameterized fixtures derived from this class
    // are suites of their own, so each loads the libraries again into the same static handles. A
    // failed load is reported only in SetUp.
    static void SetUpTestSuite() {
        rendlet = LoadLibraryFile(QStringLiteral(RENDLET_PATH));
        probe = LoadLibraryFile(QStringLiteral(PROBE_PATH));
        probeInfoOnly = LoadLibraryFile(QStringLiteral(PROBE_INFO_ONLY_PATH));
    }
    static void TearDownTestSuite() {
        FreeLibraryHandle(probeInfoOnly);
        FreeLibraryHandle(probe);
        FreeLibraryHandle(rendlet);
    }

    // A fatal failure here keeps the test body from running, so the tests call both pointers
    // without checking them.
    void SetUp() override {
        ASSERT_NE(rendlet, nullptr) << LastLibraryError().toStdString();
        ASSERT_NE(probe, nullptr) << LastLibraryError().toStdString();
        ASSERT_NE(probeInfoOnly, nullptr) << LastLibraryError().toStdString();
        getPicture = Export<RendletGetPictureProc>(rendlet, "GetPicture");
        getPluginInfo = Export<RendletGetPluginInfoProc>(rendlet, "GetPluginInfo");
        ASSERT_NE(getPicture, nullptr);
        ASSERT_NE(getPluginInfo, nullptr);
    }

    // Clears the probe's record and sets what it answers.
    static ProbeRecord& Probe(ModuleHandle module, std::int32_t result) {
        // The reset comes first, so call counts start from zero whatever earlier tests did. The
        // reference points at the module's live record: calls made afterwards show up in it, and
        // it must not be used once the module is unloaded.
        Export<ProbeResetProc>(module, "ProbeReset")(result);
        return *Export<ProbeRecordProc>(module, "ProbeLastCalls")();
    }

    static inline ModuleHandle rendlet = nullptr;
    static inline ModuleHandle probe = nullptr;
    static inline ModuleHandle probeInfoOnly = nullptr;
    RendletGetPictureProc getPicture = nullptr;
    RendletGetPluginInfoProc getPluginInfo = nullptr;
};

// A recognisable non-null value, never dereferenced: even an output pointer set to null would be
// noticed.
void* const Untouched = reinterpret_cast<void*>(std::uintptr_t{0x5A5A5A5A});

TEST_F(Rendlet, NullModuleFindsNothingAndWritesNothing) {
    // A lookup in the null handle must not reach Rendlet's own exports of the same names.
    void* info = Untouched;
    void* bits = Untouched;
    EXPECT_EQ(getPicture(nullptr, "picture.png", 0, &info, &bits), RENDLET_EXPORT_MISSING);
    EXPECT_EQ(info, Untouched);
    EXPECT_EQ(bits, Untouched);

    // Filled with spaces, not zeros, so that a lone terminating zero written by the callee also
    // changes the comparison.
    std::array<char, 256> buf;
    buf.fill(' ');
    const auto before = buf;
    EXPECT_EQ(getPluginInfo(nullptr, 0, buf.data(), 255), RENDLET_EXPORT_MISSING);
    EXPECT_EQ(buf, before);
}

TEST_F(Rendlet, ModuleWithoutGetPictureAnswersNineButForwardsGetPluginInfo) {
    // The answer 4 set here must come back from GetPluginInfo below, which shows that the missing
    // GetPicture does not block the other function.
    ProbeRecord& record = Probe(probeInfoOnly, 4);
    void* info = Untouched;
    void* bits = Untouched;
    EXPECT_EQ(getPicture(probeInfoOnly, "picture.png", 0, &info, &bits), RENDLET_EXPORT_MISSING);
    EXPECT_EQ(info, Untouched);
    EXPECT_EQ(bits, Untouched);

    char buf[16] = {};
    EXPECT_EQ(getPluginInfo(probeInfoOnly, 2, buf, 16), 4);
    EXPECT_EQ(record.infoCalls, 1);
    EXPECT_EQ(record.infono, 2);
}

class RendletResult : public Rendlet, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(RendletResult, PassesThePluginsResultThroughUnchanged) {
    const std::int32_t result = GetParam();
    ProbeRecord& record = Probe(probe, result);
    void* info = nullptr;
    void* bits = nullptr;
    char buf[8] = {};
    EXPECT_EQ(getPicture(probe, "a.png", 0, &info, &bits), result);
    EXPECT_EQ(getPluginInfo(probe, 1, buf, 8), result);
    EXPECT_EQ(record.pictureCalls, 1);
    EXPECT_EQ(record.infoCalls, 1);
}

// The extremes and negatives would expose a narrowed or sign-changed result: -9 squeezed through
// an unsigned byte would return as 247.
INSTANTIATE_TEST_SUITE_P(Results, RendletResult,
                         ::testing::Values(0, 1, 2, 9, -1, -9, INT32_MIN, INT32_MAX),
                         [](const auto& row) { return NumberedName("Result", row.param); });

class RendletPictureArguments : public Rendlet,
                                public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(RendletPictureArguments, PluginGetsFileFlagNoCallbackAndNoDataWhateverTheOffset) {
    const std::int32_t len = GetParam();
    ProbeRecord& record = Probe(probe, 0);
    const char path[] = "/pictures/a.png";
    void* info = nullptr;
    void* bits = nullptr;
    getPicture(probe, path, len, &info, &bits);
    ASSERT_EQ(record.pictureCalls, 1);
    // EXPECT_EQ on char pointers compares addresses, not text, so handing the plug-in a copy of
    // the path would fail.
    EXPECT_EQ(record.buf, path);
    EXPECT_EQ(record.len, len);
    EXPECT_EQ(record.flag, 0);
    // The plug-in must get the addresses of the caller's own variables, with no temporaries in
    // between.
    EXPECT_EQ(record.pHBInfo, &info);
    EXPECT_EQ(record.pHBm, &bits);
    EXPECT_EQ(record.progress, nullptr);
    EXPECT_EQ(record.data, 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, RendletPictureArguments,
                         ::testing::Values(0, 1, -1, 128, 1 << 20, INT32_MIN, INT32_MAX),
                         [](const auto& row) { return NumberedName("Offset", row.param); });

struct InfoArguments {
    std::int32_t infono;
    std::int32_t buflen;
};

class RendletInfoArguments : public Rendlet, public ::testing::WithParamInterface<InfoArguments> {};

TEST_P(RendletInfoArguments, PluginGetsItemBufferAndLengthUnchanged) {
    const InfoArguments& c = GetParam();
    ProbeRecord& record = Probe(probe, 0);
    char buf[256] = {};
    getPluginInfo(probe, c.infono, buf, c.buflen);
    ASSERT_EQ(record.infoCalls, 1);
    EXPECT_EQ(record.infono, c.infono);
    EXPECT_EQ(record.infoBuf, buf);
    EXPECT_EQ(record.infoBuflen, c.buflen);
}

// Zero and negative lengths belong here because Rendlet must neither reject nor clamp them; -5 has
// to arrive as -5.
INSTANTIATE_TEST_SUITE_P(Items, RendletInfoArguments,
                         ::testing::Values(InfoArguments{0, 255}, InfoArguments{2, 255},
                                           InfoArguments{32766, 1}, InfoArguments{-1, 0},
                                           InfoArguments{7, -5}),
                         [](const auto& row) {
                             // Names must be unique within the suite, and the length alone would
                             // repeat, as 255 occurs twice.
                             return NumberedName("Item", row.param.infono) +
                                    NumberedName("Length", row.param.buflen);
                         });

} // namespace

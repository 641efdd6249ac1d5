// A machine without libcups: the program is built to load a library that no system has, and
// every question for the scheduler fails with the reason, as it fails without a scheduler.
#include "cups_library.h"
#include "printing/job_status.h"
#include "printing/scheduler_connection.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

TEST(CupsLibraryMissing, EveryCallFailsAndTheSchedulerProblemSaysWhy) {
    const QString missing = CupsLoadProblem();
    ASSERT_TRUE(missing.contains(QStringLiteral(QUORREL_CUPS_LIBRARY))) << missing.toStdString();

    SchedulerConnection scheduler;
    EXPECT_EQ(scheduler.http(), nullptr);
    EXPECT_TRUE(scheduler.unreachable());
    const QString problem = QStringLiteral("印刷スケジューラ（CUPS）に接続できません：") + missing;
    EXPECT_EQ(scheduler.problem(), problem);
    EXPECT_EQ(scheduler.Ask(Cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT)), nullptr);
    EXPECT_FALSE(scheduler.Fetch("/printers/any.ppd", -1));

    // What a failed submission reports from.
    EXPECT_EQ(Cups().cupsLastError(), IPP_STATUS_ERROR_INTERNAL);
    EXPECT_EQ(QString::fromLocal8Bit(Cups().cupsLastErrorString()), missing);
    cups_option_t* options = nullptr;
    EXPECT_EQ(Cups().cupsAddOption("media", "iso_a4_210x297mm", 0, &options), 0);
    EXPECT_EQ(options, nullptr);
    EXPECT_EQ(Cups().ppdOpenFile("/nonexistent.ppd"), nullptr);

    const JobStatus job = AskJobStatus(7);
    EXPECT_EQ(job.state, JobStatus::State::Unknown);
    EXPECT_EQ(job.problem, problem);
}

} // namespace
} // namespace quorrel

// quorrel-print reports what became of a queue's job: it waits for the job to leave the queue,
// and a job that the queue's filter fails is a failure (exit 3) with the job's name and the
// scheduler's reason; --no-wait returns once the queue has the job.
#include "print_program.h"
#include "support/private_cupsd.h"

#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

class JobOutcome : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cupsd.Start()) << cupsd.error();
        for (const char* queue : {"Good", "Broken"})
            ASSERT_TRUE(cupsd.AddQueue(QString::fromLatin1(queue),
                                       QStringLiteral(QUORREL_FIXTURES_DIR "/printers/") +
                                           (queue[0] == 'G' ? QStringLiteral("queue_a.ppd")
                                                            : QStringLiteral("failing.ppd"))))
                << cupsd.error();
        picture = program.writePicture(QStringLiteral("photo.bmp"), QSize(60, 40));
    }
    PrintProgram::Result PrintOn(const char* queue, const QStringList& more = {}) {
        return program.Run(QStringList{QStringLiteral("--printer"), QString::fromLatin1(queue)} +
                               more + QStringList{picture},
                           cupsd.server());
    }

    PrintProgram program;
    PrivateCupsd cupsd;
    QString picture;
};

TEST_F(JobOutcome, AFailedJobIsAFailureWithItsNameAndTheReason) {
    const PrintProgram::Result r = PrintOn("Broken");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(r.err.contains(QStringLiteral("印刷ジョブ「Lunavell - photo.bmp (1枚)」は"
                                              "プリンタ「Broken」で止まりました：")))
        << r.err;
    // The scheduler's reason: the filter's own message, or the scheduler's word for a filter
    // that failed, whichever it holds by the time it is asked.
    EXPECT_TRUE(r.err.contains(PrivateCupsd::FailingFilterMessage()) ||
                r.err.contains(QStringLiteral("Filter failed")))
        << r.err;
}

TEST_F(JobOutcome, APrintedJobIsPrinted) {
    const PrintProgram::Result r = PrintOn("Good");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.isEmpty()) << r.err;
}

// Without the wait, the queue's having the job is all there is to report.
TEST_F(JobOutcome, WithoutTheWaitAQueuedJobIsEnough) {
    const PrintProgram::Result r = PrintOn("Broken", {QStringLiteral("--no-wait")});
    EXPECT_EQ(r.status, 0) << r.err;
}

} // namespace
} // namespace quorrel::test

#include "desk/shell/ResultMath.h"
#include "app/RecordFile.h"
#include "../../support/TempDir.h"
#include <gtest/gtest.h>

TEST(ResultFigures, Table)
{
    struct Case {
        DWORD strokes, correct, ms;
        BYTE factor;
        bool wpm;
        DWORD hits;
        double accuracy;
        int gross, net;
        UINT seconds;
    } cases[] = {
        // 59 strokes in 60.4 s come as 60000 ms.
        {59, 59, 60000, 5, false, 0, 100.0, 59, 59, 60},
        {59, 59, 60000, 5, true, 0, 100.0, 12, 12, 60},
        // Factor 0 is read as 5: 10 errors charge 50 hits.
        {100, 90, 60000, 0, false, 50, 50.0, 100, 50, 60},
        {100, 79, 60000, 5, false, 105, 0.0, 100, 0, 60},
        // Hits equal to the strokes: accuracy 0, net speed 0 (not negative).
        {100, 80, 60000, 5, false, 100, 0.0, 100, 0, 60},
        {100, 100, 30000, 1, false, 0, 100.0, 200, 200, 30},
        // A zero duration (a game over in its first half second) is timed as one second.
        {3, 3, 0, 5, false, 0, 100.0, 180, 180, 1},
        {0, 0, 0, 5, false, 0, 0.0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strokes << "/" << c.correct << " in " << c.ms << " f" << int(c.factor));
        ResultFigures f = ComputeResultFigures(c.strokes, c.correct, c.ms, c.factor, c.wpm);
        EXPECT_EQ(f.errorHits, c.hits);
        EXPECT_DOUBLE_EQ(f.accuracy, c.accuracy);
        EXPECT_EQ(f.grossSpeed, c.gross);
        EXPECT_EQ(f.netSpeed, c.net);
        EXPECT_EQ(f.durationSeconds, c.seconds);
    }
}

TEST(ResultGrade, SpeedSteps)
{
    const GradeStandard std{60, 180, 85};
    struct { DWORD speed; int grade, line; } cases[] = {
        {29, 1, 55012}, {30, 2, 55011}, {59, 2, 55011}, {60, 3, 55008},
        {119, 3, 55008}, {120, 4, 55009}, {180, 5, 55010}, {0, 1, 55012},
    };
    for (auto& c : cases) {
        int line = 0;
        EXPECT_EQ(SpeedGrade(c.speed, std, &line), c.grade) << c.speed;
        EXPECT_EQ(line, c.line) << c.speed;
    }
}

TEST(ResultGrade, AccuracyCaps)
{
    struct { float accuracy; int cap, line; } cases[] = {
        {42.4f, 1, 55013}, {42.5f, 2, 55014}, {84.9f, 2, 55014}, {85.0f, 3, 55015}, {90.0f, 3, 55015},
        {90.625f, 4, 55016}, {96.0f, 4, 55016}, {96.25f, 5, 55017}, {100.0f, 5, 55017},
    };
    for (auto& c : cases) {
        int line = 0;
        EXPECT_EQ(AccuracyCap(c.accuracy, 85, &line), c.cap) << c.accuracy;
        EXPECT_EQ(line, c.line) << c.accuracy;
    }
    // An odd pass accuracy halves to a real half (43 / 2 = 21.5, not 21).
    EXPECT_EQ(AccuracyCap(21.4f, 43, nullptr), 1);
    EXPECT_EQ(AccuracyCap(21.5f, 43, nullptr), 2);
}

TEST(ResultGrade, EvaluateWholeResults)
{
    const GradeStandard std{60, 180, 85};
    // 200 strokes, 190 correct in 60 s: speed 200 (grade 5), accuracy 95 caps it at 4.
    GradeResult r = EvaluateGrade(END_ALL_TYPED, COMMENT_TUTORIAL_TEST, 200, 190, 60000, std, nullptr);
    EXPECT_EQ(r.grade, 4);
    EXPECT_EQ(r.lines, (std::vector<int>{55025, 55010, 55016, 0, 0}));

    // Equal speeds and equal whole accuracies: "Speed under." and "Accuracy equal".
    PreviousResult same{200, 190, 60000};
    r = EvaluateGrade(END_TIMEOUT, COMMENT_TUTORIAL_TEST, 200, 190, 60000, std, &same);
    EXPECT_EQ(r.lines, (std::vector<int>{55024, 55010, 55016, 55021, 55019}));
    PreviousResult slower{100, 100, 60000};   // accuracy 100 > 95: under
    r = EvaluateGrade(END_TIMEOUT, COMMENT_TUTORIAL_TEST, 200, 190, 60000, std, &slower);
    EXPECT_EQ(r.lines[3], 55023);
    EXPECT_EQ(r.lines[4], 55018);
    PreviousResult none{0, 0, 0};              // no strokes: accuracy 100, speed 0, no division by 0
    r = EvaluateGrade(END_TIMEOUT, COMMENT_TUTORIAL_TEST, 200, 200, 60000, std, &none);
    EXPECT_EQ(r.lines[3], 55023);
    EXPECT_EQ(r.lines[4], 55019);

    // Free typing counts as fully accurate and shows no accuracy line.
    r = EvaluateGrade(END_ALL_TYPED, COMMENT_FREE_TYPING, 200, 0, 60000, std, nullptr);
    EXPECT_EQ(r.grade, 5);
    EXPECT_EQ(r.lines, (std::vector<int>{55025, 55010, 0}));
    // Reviews and games: no comparison; a game over at 0 ms grades on one second (1 stroke: 60).
    r = EvaluateGrade(END_GAME_OVER, COMMENT_REVIEW_GAME, 1, 1, 0, std, nullptr);
    EXPECT_EQ(r.grade, 3);
    EXPECT_EQ(r.lines, (std::vector<int>{55034, 55008, 55017}));
    EXPECT_EQ(EvaluateGrade(99, COMMENT_REVIEW_GAME, 1, 1, 1000, std, nullptr).lines[0], 0);

    // Unusable standards: grade 0 and the one line.
    r = EvaluateGrade(END_ALL_TYPED, COMMENT_TUTORIAL_TEST, 100, 100, 60000, GradeStandard{60, 60, 85}, nullptr);
    EXPECT_EQ(r.grade, 0);
    EXPECT_EQ(r.lines, (std::vector<int>{51026}));
}

TEST(ResultGrade, CommentLinesJoined)
{
    auto lookup = [](int id) { return id == 1 ? CString("one") : CString("two"); };
    EXPECT_STREQ(JoinCommentLines({1, 0, 2}, lookup), "one\n\ntwo");
    EXPECT_STREQ(JoinCommentLines({}, lookup), "");
}

TEST(ResultFigures, DelaysSaturateTheirSixteenBits)
{
    struct { DWORD ms; WORD stored; } cases[] = {{0, 0}, {65534, 65534}, {65535, 65535}, {65536, 65535}, {400000, 65535}};
    for (auto& c : cases) EXPECT_EQ(SaturatedDelay(c.ms), c.stored) << c.ms;
}

TEST(ResultGrade, EndReasonLines)
{
    const int ids[] = {0, 55024, 55026, 55035, 55033, 55025, 55034, 0};
    for (int reason = 0; reason < 8; ++reason) EXPECT_EQ(EndReasonStringId(reason), ids[reason]) << reason;
}

TEST(ResultPrevious, LastLiveRecordOfUserAndLesson)
{
    TempDir dir;
    const std::string path = dir.file("action.dat");
    CActionFile file;
    ASSERT_TRUE(file.Create(path.c_str()));
    ASSERT_TRUE(file.Open(path.c_str()));
    ActionRecord probe{};
    probe.UserID = 7;
    probe.Lesson = 3;
    ActionRecord found{};
    EXPECT_FALSE(FindPreviousRecord(file, probe, found));   // empty file

    auto add = [&](int user, BYTE lesson, DWORD strokes) {
        ActionRecord r{};
        r.UserID = user;
        r.Lesson = lesson;
        r.Strokes = strokes;
        ASSERT_TRUE(file.AddRecord(&r));
    };
    add(7, 3, 10);
    add(7, 3, 20);
    add(8, 3, 30);   // other user
    add(7, 4, 40);   // other lesson
    add(7, 3, 50);
    // The last matching record is deleted: the one before it is found.
    ASSERT_TRUE(file.DeleteRecord());
    ASSERT_TRUE(FindPreviousRecord(file, probe, found));
    EXPECT_EQ(found.Strokes, 20u);
    probe.UserID = 9;
    EXPECT_FALSE(FindPreviousRecord(file, probe, found));
}

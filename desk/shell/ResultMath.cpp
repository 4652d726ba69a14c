/*
 * Turns the strokes, correct strokes and duration of a run into speeds, an accuracy and a grade
 * with comment lines. ComputeResultFigures rounds its speeds and charges each error by a factor;
 * EvaluateGrade works apart from it, with truncated speeds and an accuracy without that factor.
 * Both take short durations through SpeedDurationMs. Comment lines stay string ids until
 * JoinCommentLines looks them up.
 */
#include "ResultMath.h"
#include "../../app/RecordFile.h"

// The speed and accuracy formulas are pinned to single precision where the grade standards use it;
// x87 excess precision would let a value on a grade boundary round either way, so this file's
// arithmetic runs on SSE2.
#if defined(__i386__) && defined(__GNUC__)
#define KL_SSE_MATH __attribute__((target("sse2,fpmath=sse")))
#else
#define KL_SSE_MATH
#endif

int EndReasonStringId(int reason)
{
    switch (reason) {
    case END_TIMEOUT: return 55024;
    case END_STOP_TUTORIAL: return 55026;
    case END_STOP_TEST: return 55035;
    case END_STOP_REVIEW_GAME: return 55033;
    case END_ALL_TYPED: return 55025;
    case END_GAME_OVER: return 55034;
    default: return 0;
    }
}

// Longer delays stop at 65535 instead of wrapping: 70000 would otherwise be stored as 4464.
WORD SaturatedDelay(DWORD ms) { return ms > 0xFFFFu ? static_cast<WORD>(0xFFFF) : static_cast<WORD>(ms); }

DWORD SpeedDurationMs(DWORD durationMs)
{
    return durationMs < DWORD(MIN_SPEED_DURATION_MS) ? DWORD(MIN_SPEED_DURATION_MS) : durationMs;
}

namespace {
KL_SSE_MATH int RoundedSpeed(DWORD strokes, DWORD durationMs, int divisor)
{
    const float t = static_cast<float>(SpeedDurationMs(durationMs));
    const float d = static_cast<float>(divisor);
    const float perMinute = static_cast<float>(static_cast<DWORD>(strokes * 60000u)) / t / d;
    // Adding 0.5 before the cast rounds to the nearest whole number: 60.6 gives 61.
    return static_cast<int>(static_cast<double>(perMinute) + 0.5);
}
}  // namespace

KL_SSE_MATH ResultFigures ComputeResultFigures(DWORD strokes, DWORD correct, DWORD durationMs, BYTE errorFactor,
                                               bool wordsPerMinute)
{
    ResultFigures f;
    f.factor = errorFactor ? errorFactor : 5;
    // More correct strokes than strokes count as no errors; the unsigned difference would wrap.
    f.errors = strokes >= correct ? strokes - correct : 0;
    f.errorHits = f.errors * f.factor;
    // With 200 strokes, 190 correct and factor 5, 10 errors cost 50 strokes and the accuracy is
    // 75. Once the cost reaches the strokes, the field keeps its initial value.
    if (strokes > 0 && f.errorHits < strokes)
        f.accuracy = static_cast<double>(strokes - f.errorHits) * 100.0 / static_cast<double>(strokes);
    f.wordsPerMinute = wordsPerMinute;
    const int divisor = wordsPerMinute ? 5 : 1;
    f.grossSpeed = RoundedSpeed(strokes, durationMs, divisor);
    f.netSpeed = f.errorHits <= strokes ? RoundedSpeed(strokes - f.errorHits, durationMs, divisor) : 0;
    const UINT seconds = durationMs / 1000;
    f.durationSeconds = seconds ? seconds : 1;
    return f;
}

DWORD WholeSpeed(DWORD strokes, DWORD durationMs)
{
    // The 64-bit product cannot overflow, and the division drops the fraction, so a grade boundary
    // counts only when fully reached.
    return static_cast<DWORD>(static_cast<unsigned long long>(strokes) * 60000u / SpeedDurationMs(durationMs));
}

KL_SSE_MATH float GradeAccuracy(DWORD strokes, DWORD correct, bool freeTyping)
{
    if (freeTyping) return 100.0f;
    if (strokes == 0) return 0.0f;
    return static_cast<float>(correct) * 100.0f / static_cast<float>(strokes);
}

// With pass 40 and fullmark 80, speeds below 20 give grade 1, below 40 grade 2, below 60 grade 3,
// below 80 grade 4, and from 80 grade 5. The fullmark must be above the pass speed, which
// EvaluateGrade checks first; otherwise the divisor could be zero.
int SpeedGrade(DWORD speed, const GradeStandard& std, int* lineId)
{
    int grade, id;
    if (speed < std.pass) {
        if (2 * speed / std.pass == 0) grade = 1, id = 55012;
        else grade = 2, id = 55011;
    } else {
        const DWORD q = 2 * (speed - std.pass) / (std.fullmark - std.pass);
        if (q == 0) grade = 3, id = 55008;
        else if (q == 1) grade = 4, id = 55009;
        else grade = 5, id = 55010;
    }
    if (lineId) *lineId = id;
    return grade;
}

// With a pass accuracy of 80 the cap rises at 40, 80, 87.5 and 95; a value exactly on a limit gets
// the higher cap.
KL_SSE_MATH int AccuracyCap(float accuracy, int passAccuracy, int* lineId)
{
    const float q = static_cast<float>(passAccuracy);
    const float d = 100.0f - q;
    int cap, id;
    if (accuracy < q / 2.0f) cap = 1, id = 55013;
    else if (accuracy < q) cap = 2, id = 55014;
    else if (accuracy < q + 0.375f * d) cap = 3, id = 55015;
    else if (accuracy < q + 0.75f * d) cap = 4, id = 55016;
    else cap = 5, id = 55017;
    if (lineId) *lineId = id;
    return cap;
}

KL_SSE_MATH GradeResult EvaluateGrade(int reason, CommentKind kind, DWORD strokes, DWORD correct, DWORD durationMs,
                                      const GradeStandard& std, const PreviousResult* previous)
{
    GradeResult r;
    if (std.fullmark <= std.pass) {
        r.grade = 0;
        r.lines.push_back(51026);
        return r;
    }
    const DWORD speed = WholeSpeed(strokes, durationMs);
    const float accuracy = GradeAccuracy(strokes, correct, kind == COMMENT_FREE_TYPING);
    int speedLine = 0, accuracyLine = 0;
    int grade = SpeedGrade(speed, std, &speedLine);
    const int cap = AccuracyCap(accuracy, std.passAccuracy, &accuracyLine);
    // Accuracy can only lower the grade: speed grade 5 with a cap of 3 ends as 3.
    if (grade > cap) grade = cap;

    int speedCompare = 0, accuracyCompare = 0;
    if (previous) {
        const float a0 = previous->strokes
                             ? static_cast<float>(previous->correct) * 100.0f / static_cast<float>(previous->strokes)
                             : 100.0f;
        // Any gain counts as better, but a loss within the same whole percent counts as equal:
        // 95.7 before and 95.2 now gives 55019.
        if (a0 < accuracy) accuracyCompare = 55020;
        else accuracyCompare = static_cast<int>(a0) == static_cast<int>(accuracy) ? 55019 : 55018;
        const DWORD v0 = WholeSpeed(previous->strokes, previous->durationMs);
        // An equal speed gets the same line as a slower one.
        speedCompare = v0 < speed ? 55023 : 55021;
    }

    r.grade = grade;
    r.lines.push_back(EndReasonStringId(reason));
    r.lines.push_back(speedLine);
    switch (kind) {
    case COMMENT_FREE_TYPING:
        // Without a previous result this id is 0, which JoinCommentLines turns into an empty line.
        r.lines.push_back(speedCompare);
        break;
    case COMMENT_REVIEW_GAME:
        r.lines.push_back(accuracyLine);
        break;
    case COMMENT_TUTORIAL_TEST:
        r.lines.push_back(accuracyLine);
        r.lines.push_back(speedCompare);
        r.lines.push_back(accuracyCompare);
        break;
    }
    return r;
}

CString JoinCommentLines(const std::vector<int>& lines, CString (*lookup)(int id))
{
    CString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        if (lines[i] && lookup) out += lookup(lines[i]);
    }
    return out;
}

// The search starts at the newest record, so it has to run before the record itself is stored, or
// that record would match itself.
BOOL FindPreviousRecord(CRecordFile& file, const ActionRecord& record, ActionRecord& previous)
{
    if (!file.IsOpen() || !file.MoveLast()) return FALSE;
    for (;;) {
        ActionRecord r;
        if (file.GetRecord(&r, TRUE) && r.Status == RECORD_LIVE && r.UserID == record.UserID &&
            r.Lesson == record.Lesson) {
            previous = r;
            return TRUE;
        }
        // An unreadable record is passed over; the search ends at the first record or when the
        // step back fails.
        if (file.IsAtFirst() || !file.MovePrev()) return FALSE;
    }
}

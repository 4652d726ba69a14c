/*
 * Feeds the records of action.dat to the per-record helpers of StatMath, or, for the ranking, sums
 * them here. The series and the ranking are scanned forward, the history backward so that its
 * newest rows come first. Results go into the series or rows that the caller owns.
 */
#include "StatLoad.h"
#include "ActionScan.h"
#include <climits>
#include <vector>

void ScanStatistics(CRecordFile& file, int userId, BOOL unitFlag, StatisticSeries& series)
{
    // AddStatisticRecord takes the first and last test dates from the order of its calls, so this
    // scan has to run forward.
    ScanActionsForward(file, [&](const ActionRecord& r, int) {
        if (r.UserID == userId) AddStatisticRecord(series, r, unitFlag);
        return true;
    });
}

int ScanHistoryRows(CRecordFile& file, int userId, int kind, int factor, bool wpm, const char* freeTyping,
                    HistoryRow* rows, int max)
{
    if (!rows || max <= 0) return 0;
    int n = 0;
    ScanActionsBackward(file, [&](const ActionRecord& r, int ordinal) {
        if (r.UserID == userId && HistoryKindHasType(kind, r.ContentType))
            MakeHistoryRow(r, ordinal, factor, wpm, freeTyping, rows[n++]);
        // rows[n++] has no check of its own: stopping at n == max keeps the next match from being
        // written past the array.
        return n < max;
    });
    return n;
}

namespace {
struct RankSum {
    long long strokes = 0;
    ULONGLONG ms = 0;
    float correct = 0;
};

// A sum of 3,000,000,000 is stored as 2147483647, where a plain cast could make it negative.
int Saturated(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }
}  // namespace

void ScanRanking(CRecordFile& file, int contentType, int factor, bool wpm, RankRow* rows, int count)
{
    if (!rows || count <= 0) return;
    std::vector<RankSum> sums(static_cast<size_t>(count));
    ScanActionsForward(file, [&](const ActionRecord& rec, int) {
        if (rec.ContentType != contentType) return true;
        for (int i = 0; i < count; ++i) {
            if (rows[i].userId != rec.UserID) continue;
            RankSum& s = sums[static_cast<size_t>(i)];
            if (static_cast<int>(rec.Strokes) > 0) s.strokes += rec.Strokes;
            s.ms += rec.Duration;
            if (static_cast<int>(rec.CorrectStrokes) > 0) s.correct += static_cast<float>(rec.CorrectStrokes);
            // The first row with the user's id takes the record; a second row of the same id would
            // stay at zero.
            break;
        }
        return true;
    });
    for (int i = 0; i < count; ++i) {
        RankRow& r = rows[i];
        const RankSum& s = sums[static_cast<size_t>(i)];
        r.strokes = Saturated(s.strokes);
        r.correctSum = s.correct;
        r.wrong = Saturated(static_cast<long long>(static_cast<float>(r.strokes) - s.correct));
        const long long charged = static_cast<long long>(factor) * r.wrong;
        r.netHits = r.strokes < charged ? 0 : Saturated(r.strokes - charged);
        r.seconds = Saturated(static_cast<long long>(s.ms / 1000));
        r.grossSpeed = r.netSpeed = 0;
        if (r.seconds > 0) {
            double net = r.netHits * 60.0 / r.seconds, gross = r.strokes * 60.0 / r.seconds;
            if (wpm) net *= 0.2, gross *= 0.2;
            r.netSpeed = static_cast<float>(net);
            r.grossSpeed = static_cast<float>(gross);
        }
    }
}

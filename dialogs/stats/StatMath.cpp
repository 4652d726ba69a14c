/*
 * Turns exercise records into the figures for history, ranking and trends, with no window
 * involved. Each part has a step for one record (MakeHistoryRow, AddRankRecord,
 * AddStatisticRecord) and a Load function that walks the open file and calls it. The ranking also
 * clears its rows first and finishes them afterwards, since wrong strokes and speeds need the full
 * sums. Rank rows must carry their user ids before the summing starts, and SortRankRows comes last
 * because it compares the finished figures.
 */
#include "StatMath.h"
#include "../../app/RecordFile.h"
#include "../../app/StringRes.h"
#include <cstring>

CString StringOf(CStringRes* strings, int id)
{
    // A string service without its file answers nothing: the built-in table does.
    CString out;
    if (!strings || !strings->GetString(out, id)) CStringRes::GetTableString(id, out);
    return out;
}

// --- history ------------------------------------------------------------------------------------

bool HistoryKindHasType(int kind, int t)
{
    switch (kind) {
    case 0: return t == CONTENT_KB_LESSON || t == CONTENT_KB_COMPREHENSIVE;
    case 1: return t == CONTENT_IME_LESSON || t == CONTENT_IME_COMPREHENSIVE;
    case 2: return t == CONTENT_TEXT_SBCS;
    case 3: return t == CONTENT_TEXT_DBCS || t == CONTENT_TEXT_MIXED;
    case 4: return t == CONTENT_FREE_TYPING;
    default: return false;
    }
}

bool HistoryKindInWpm(int kind, BOOL unitFlag) { return unitFlag && (kind == 0 || kind == 2); }

CString TestFileTitle(const char* fileName)
{
    // In a double-byte code page the second byte of a character can equal a backslash, so the
    // search must go by characters, not by bytes.
    int slash = fileName ? mbcs::LastIndexOf(fileName, '\\') : -1;
    if (slash < 0) return CString();
    CString part(fileName + slash + 1);
    const int n = part.GetLength();
    if (n > 4 && part.Right(4).CompareNoCase(".txt") == 0) part = part.Left(n - 4);
    return part;
}

CString ContentNameOf(const ActionRecord& r, const char* freeTyping)
{
    if (r.ContentType == CONTENT_FREE_TYPING) return freeTyping ? freeTyping : "";
    if (r.ContentType == CONTENT_TEXT_SBCS || r.ContentType == CONTENT_TEXT_DBCS || r.ContentType == CONTENT_TEXT_MIXED)
        return TestFileTitle(FieldText(r.FileName));
    return FieldText(r.ContentName);
}

void MakeHistoryRow(const ActionRecord& r, int ordinal, int factor, bool wpm, const char* freeTyping, HistoryRow& row)
{
    memset(&row, 0, sizeof row);
    // A longer name is cut to 255 bytes; lstrcpynA ends it with a NUL in either case.
    lstrcpynA(row.name, ContentNameOf(r, freeTyping), sizeof row.name);
    row.date = r.StartTime;
    row.seconds = static_cast<int>(r.Duration / 1000);
    row.strokes = static_cast<int>(r.Strokes);
    row.wrong = static_cast<int>(r.Strokes - r.CorrectStrokes);
    // With 600 strokes, 590 of them correct, and factor 5, wrong is 10, charged is 50 and net hits
    // are 550. Over two minutes that gives 300 gross and 275 net per minute, or 60 and 55 words at
    // five strokes a word. The product is taken in 64 bits so that it cannot overflow an int.
    const long long charged = static_cast<long long>(factor) * row.wrong;
    row.netHits = r.Strokes < charged ? 0 : static_cast<int>(r.Strokes - charged);
    // Milliseconds are divided here, so an exercise of 600 ms still gets a speed although its
    // seconds show 0. The ranking works from whole seconds instead.
    if (r.Duration) {
        double gross = r.Strokes * 60000.0 / r.Duration, net = row.netHits * 60000.0 / r.Duration;
        if (wpm) gross *= 0.2, net *= 0.2;
        row.grossSpeed = static_cast<float>(gross);
        row.netSpeed = static_cast<float>(net);
    }
    // Accuracy is that of the net hits: 550 of 600 gives 91.7 percent, not the 98.3 percent of
    // plain correct strokes. It is 0 once the charge reaches the strokes.
    row.accuracy = charged < r.Strokes ? static_cast<float>(row.netHits * 100.0 / r.Strokes) : 0.0f;
    row.recordOrdinal = ordinal;
    row.contentType = r.ContentType;
}

int LoadHistoryRows(CRecordFile& file, int userId, int kind, int factor, bool wpm, const char* freeTyping,
                    HistoryRow* rows, int max)
{
    if (!rows || max <= 0 || !file.IsOpen() || file.m_nCount == 0 || !file.MoveLast()) return 0;
    int n = 0;
    ActionRecord r{};
    const int live = static_cast<int>(file.m_nCount);
    // The ordinal goes down with each record passed, whether it matches or not, so a row keeps its
    // record's place among all live records and not its place in the list.
    for (int ordinal = live - 1, step = 0; step < live && n < max; ++step, --ordinal) {
        if (step > 0 && !file.MovePrev()) break;
        if (!file.GetRecord(&r, TRUE)) break;
        // The name of the row is read from the record's text fields, so they must be terminated
        // before MakeHistoryRow sees them.
        TerminateStringFields(r);
        if (r.UserID != userId || !HistoryKindHasType(kind, r.ContentType)) continue;
        MakeHistoryRow(r, ordinal, factor, wpm, freeTyping, rows[n++]);
    }
    return n;
}

// --- rank ---------------------------------------------------------------------------------------

int RankContentType(int kind)
{
    static const int types[RANK_KIND_COUNT] = {CONTENT_TEXT_SBCS, CONTENT_TEXT_DBCS, CONTENT_TEXT_MIXED,
                                               CONTENT_FREE_TYPING};
    return kind >= 0 && kind < RANK_KIND_COUNT ? types[kind] : CONTENT_NONE;
}

void MakeRankRow(int userId, const char* name, RankRow& row)
{
    memset(&row, 0, sizeof row);
    // The spaces remain only behind the name's terminator; the last two bytes stay zero from the
    // memset above.
    memset(row.userName, ' ', 50);
    lstrcpynA(row.userName, name ? name : "", sizeof row.userName);
    row.userId = userId;
}

namespace {

// Milliseconds are summed apart from the rows, which have room for whole seconds only. Two
// exercises of 1500 ms thus make 3 seconds; truncating each one first would make 2.
struct RankSums {
    std::vector<ULONGLONG> ms;
    explicit RankSums(int count) : ms(count > 0 ? count : 0, 0) {}
};

// Sets the summed and derived figures to zero and leaves name, id and rank alone, so the same rows
// can be ranked again for another content type.
void ClearRankSums(RankRow* rows, int count)
{
    for (int i = 0; i < count; ++i) {
        RankRow& r = rows[i];
        r.grossSpeed = r.netSpeed = r.correctSum = 0;
        r.seconds = r.strokes = r.netHits = r.wrong = 0;
    }
}

void AddRankRecord(const ActionRecord& rec, int contentType, RankRow* rows, int count, RankSums& sums)
{
    if (rec.ContentType != contentType) return;
    for (int i = 0; i < count; ++i) {
        if (rows[i].userId != rec.UserID) continue;
        // A count that reads as negative in an int is left out, while the duration of its record
        // is still added.
        if (static_cast<int>(rec.Strokes) > 0) rows[i].strokes += static_cast<int>(rec.Strokes);
        sums.ms[i] += rec.Duration;
        if (static_cast<int>(rec.CorrectStrokes) > 0) rows[i].correctSum += static_cast<float>(rec.CorrectStrokes);
        return;
    }
}

void FinishRanking(RankRow* rows, int count, int factor, bool wpm, const RankSums& sums)
{
    for (int i = 0; i < count; ++i) {
        RankRow& r = rows[i];
        r.wrong = static_cast<int>(r.strokes - r.correctSum);
        const long long charged = static_cast<long long>(factor) * r.wrong;
        r.netHits = r.strokes < charged ? 0 : static_cast<int>(r.strokes - charged);
        r.seconds = static_cast<int>(sums.ms[i] / 1000);
        // A total below 1000 ms has no whole second to divide by and gets speed 0, even when
        // strokes were summed.
        if (r.seconds != 0) {
            double net = r.netHits * 60.0 / r.seconds, gross = r.strokes * 60.0 / r.seconds;
            if (wpm) net *= 0.2, gross *= 0.2;
            r.netSpeed = static_cast<float>(net);
            r.grossSpeed = static_cast<float>(gross);
        } else {
            r.netSpeed = r.grossSpeed = 0;
        }
    }
}
}  // namespace

void ComputeRanking(const std::vector<ActionRecord>& records, int contentType, int factor, bool wpm, RankRow* rows,
                    int count)
{
    if (!rows || count <= 0) return;
    ClearRankSums(rows, count);
    RankSums sums(count);
    for (const ActionRecord& r : records)
        if (r.Status == RECORD_LIVE) AddRankRecord(r, contentType, rows, count, sums);
    FinishRanking(rows, count, factor, wpm, sums);
}

void LoadRanking(CRecordFile& file, int contentType, int factor, bool wpm, RankRow* rows, int count)
{
    if (!rows || count <= 0) return;
    ClearRankSums(rows, count);
    RankSums sums(count);
    // A file that cannot be read still leads to FinishRanking, so the rows come out as zeros and
    // not as leftovers of an earlier ranking.
    if (file.IsOpen() && file.m_nCount > 0 && file.MoveFirst()) {
        ActionRecord r{};
        for (DWORD step = 0; step < file.m_nCount; ++step) {
            if (step > 0 && !file.MoveNext()) break;
            if (!file.GetRecord(&r, TRUE)) break;
            AddRankRecord(r, contentType, rows, count, sums);
        }
    }
    FinishRanking(rows, count, factor, wpm, sums);
}

namespace {
double RankKey(const RankRow& r, int method)
{
    switch (method) {
    case RANK_GROSS_SPEED: return r.grossSpeed;
    case RANK_SECONDS: return r.seconds;
    case RANK_STROKES: return r.strokes;
    case RANK_NET_HITS: return r.netHits;
    // RANK_NET_SPEED lands here together with any unknown method.
    default: return r.netSpeed;
    }
}
}  // namespace

void SortRankRows(RankRow* rows, int count, int method)
{
    // A selection sort that takes a later row only when its key is strictly greater: rows of
    // equal keys keep their order while the row in place already holds the greatest key.
    for (int p = 0; p < count; ++p) {
        double best = RankKey(rows[p], method);
        int found = -1;
        for (int i = p + 1; i < count; ++i) {
            const double key = RankKey(rows[i], method);
            if (key > best) {
                best = key;
                found = i;
            }
        }
        if (found >= 0) {
            RankRow swap = rows[p];
            rows[p] = rows[found];
            rows[found] = swap;
        }
        // Places are counted through without ties: two rows with the same key get, say, 1 and 2.
        rows[p].rank = p + 1;
    }
}

// --- trend charts -------------------------------------------------------------------------------

int ChartContentType(int chartType)
{
    // This order differs from the series order of SeriesIndexOfType: chart type 1 is free typing,
    // whose series is 3. Going from a chart to its series therefore has to pass through the
    // content type.
    static const int types[CHART_TYPE_COUNT] = {CONTENT_TEXT_SBCS, CONTENT_FREE_TYPING, CONTENT_TEXT_DBCS,
                                                CONTENT_TEXT_MIXED};
    return chartType >= 0 && chartType < CHART_TYPE_COUNT ? types[chartType] : CONTENT_NONE;
}

int SeriesIndexOfType(int contentType)
{
    switch (contentType) {
    case CONTENT_TEXT_SBCS: return 0;
    case CONTENT_TEXT_DBCS: return 1;
    case CONTENT_TEXT_MIXED: return 2;
    case CONTENT_FREE_TYPING: return 3;
    default: return -1;
    }
}

StatisticSeries::StatisticSeries()
{
    // The arrays have their full length from the start, so AddStatisticRecord can write by index;
    // counts tells how many leading values are real.
    for (auto& s : speeds) s.assign(STAT_SERIES_MAX, 0);
    for (auto& a : accuracy) a.assign(STAT_SERIES_MAX, 0);
}

void AddStatisticRecord(StatisticSeries& s, const ActionRecord& r, BOOL unitFlag)
{
    if (r.ContentType < CONTENT_TEXT_SBCS) {
        s.practiceMs += r.Duration;
        return;
    }
    // The first call sets firstTest and each later one moves lastTest on, so the records must come
    // in file order.
    if (!s.hasTest) s.firstTest = r.StartTime;
    s.hasTest = true;
    s.lastTest = r.StartTime;
    s.testMs += r.Duration;
    const int index = SeriesIndexOfType(r.ContentType);
    // Beyond 5000 values, or for a type without a series, the record still counts in the dates and
    // the test time but adds no point to a chart.
    if (index < 0 || s.counts[index] >= STAT_SERIES_MAX) return;
    // Unsigned whole-number divisions, as the page has always shown them.
    ULONGLONG speed = r.Duration ? static_cast<ULONGLONG>(r.Strokes) * 60000u / r.Duration : 0;
    if (r.ContentType == CONTENT_TEXT_SBCS && unitFlag) speed /= 5;
    // Speed and accuracy share the index n, so both describe the same exercise. 350 strokes in
    // 61,000 ms give 344, or 68 words per minute after the division by 5; 290 correct ones give an
    // accuracy of 82.
    const int n = s.counts[index]++;
    // A damaged record's speed stays a speed: never a negative value on the chart.
    s.speeds[index][n] = static_cast<int>(speed > 0x7FFFFFFF ? 0x7FFFFFFF : speed);
    // Free typing, index 3, has no accuracy array.
    if (index < 3)
        s.accuracy[index][n] = static_cast<BYTE>(r.Strokes ? static_cast<ULONGLONG>(r.CorrectStrokes) * 100u / r.Strokes : 0);
}

void LoadStatistics(CRecordFile& file, int userId, BOOL unitFlag, StatisticSeries& series)
{
    if (!file.IsOpen() || file.m_nCount == 0 || !file.MoveFirst()) return;
    ActionRecord r{};
    for (DWORD step = 0; step < file.m_nCount; ++step) {
        // MoveFirst already stands on the first record, so the move is skipped at step 0;
        // otherwise that record would be missed.
        if (step > 0 && !file.MoveNext()) break;
        if (!file.GetRecord(&r, TRUE)) break;
        if (r.UserID == userId) AddStatisticRecord(series, r, unitFlag);
    }
}

// The figures of the statistics pages apart from any window: the history rows of one data type,
// the ranking of every user in one test kind, and the speed and accuracy series of the trend
// charts, each made from the records of action.dat.
#pragma once
#include "StatRows.h"
#include "../../app/ActionRecord.h"
#include "../../app/UserRecord.h"
#include "../../framework/KlString.h"
#include <vector>

class CRecordFile;
class CStringRes;

// A text of the string service, the built-in table behind it when strings is NULL.
CString StringOf(CStringRes* strings, int id);

// The error factor as the figures use it: 0 reads as 5.
inline int UsedErrorFactor(BYTE stored) { return stored ? stored : 5; }

// --- history ------------------------------------------------------------------------------------

// Data types of the history list: 0 tutorial, 1 input-method tutorial, 2 test, 3 input-method
// test, 4 typing at will.
enum { HISTORY_KIND_COUNT = 5, HISTORY_MAX_ROWS = 1000 };
bool HistoryKindHasType(int kind, int contentType);
// Speeds in words per minute: the tutorial and test types with the user's unit flag.
bool HistoryKindInWpm(int kind, BOOL unitFlag);
// The content name of a list row or a printed result: a test text's file name without its folder
// and a final ".txt" (empty without a backslash), freeTyping for free typing, else the lesson.
CString ContentNameOf(const ActionRecord& record, const char* freeTyping);
// The test-text part of a file name: after the last backslash, without a final ".txt" in any
// case when longer than 4 characters; empty when there is no backslash or nothing follows it.
CString TestFileTitle(const char* fileName);
void MakeHistoryRow(const ActionRecord& record, int ordinal, int factor, bool wpm, const char* freeTyping,
                    HistoryRow& row);
// The user's records of the kind, newest first, at most max rows; the count of rows.
int LoadHistoryRows(CRecordFile& actionFile, int userId, int kind, int factor, bool wpm, const char* freeTyping,
                    HistoryRow* rows, int max);

// --- rank ---------------------------------------------------------------------------------------

// Test kinds of the ranking: 0 single-character test (30), 1 input-method test (31),
// 2 combination test (32), 3 typing at will (99).
enum { RANK_KIND_COUNT = 4 };
int RankContentType(int kind);
// Ranking methods: 2 net speed, 3 gross speed, 4 seconds, 5 strokes, 6 net hits.
enum { RANK_NET_SPEED = 2, RANK_GROSS_SPEED, RANK_SECONDS, RANK_STROKES, RANK_NET_HITS };
void MakeRankRow(int userId, const char* name, RankRow& row);
// Sums the records of the content type into the rows of their users (records of users not in
// the rows are left out), then the wrong strokes, net hits, seconds and speeds.
void ComputeRanking(const std::vector<ActionRecord>& records, int contentType, int factor, bool wpm,
                    RankRow* rows, int count);
// The same over the live records of action.dat.
void LoadRanking(CRecordFile& actionFile, int contentType, int factor, bool wpm, RankRow* rows, int count);
// Orders the rows by the method's key, larger first, and numbers them from 1.
void SortRankRows(RankRow* rows, int count, int method);

// --- trend charts -------------------------------------------------------------------------------

// Chart types: 0 English test (30), 1 typing at will (99), 2 input-method test (31), 3 mixed
// test (32). Series index: 0 for 30, 1 for 31, 2 for 32, 3 for 99.
enum { CHART_TYPE_COUNT = 4, STAT_SERIES_MAX = 5000 };
int ChartContentType(int chartType);
int SeriesIndexOfType(int contentType);

// The user's sums and series over action.dat.
struct StatisticSeries {
    int counts[4] = {0, 0, 0, 0};
    std::vector<int> speeds[4];          // STAT_SERIES_MAX each
    std::vector<BYTE> accuracy[3];       // types 30, 31, 32
    SYSTEMTIME firstTest{}, lastTest{};  // StartTime of the first and last record of type 30 or above
    bool hasTest = false;
    ULONGLONG practiceMs = 0, testMs = 0;
    StatisticSeries();
};
// Adds one record of the user; unitFlag turns English-test speeds into words per minute.
void AddStatisticRecord(StatisticSeries& series, const ActionRecord& record, BOOL unitFlag);
void LoadStatistics(CRecordFile& actionFile, int userId, BOOL unitFlag, StatisticSeries& series);

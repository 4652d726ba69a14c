// The rows of the history and rank lists: one fixed-size record per row, shown by the record grid
// with these strides and printed by the history and rank reports.
#pragma once
#include <windows.h>
#include <cstddef>

// One stored exercise of the current user (308 bytes).
struct HistoryRow {
    char name[256];          // content name: the test text's file name, "Typing at will" or the lesson title
    SYSTEMTIME date;         // StartTime of the exercise
    int seconds;             // Duration / 1000, truncated
    int strokes;             // Strokes
    int netHits;             // Strokes - factor x wrong, 0 when that would be negative
    int wrong;               // Strokes - CorrectStrokes
    int recordOrdinal;       // 0-based position among the live records of action.dat
    float grossSpeed;        // characters (or words) per minute
    float netSpeed;
    float accuracy;          // percent
    int contentType;         // ContentType of the record
};
static_assert(sizeof(HistoryRow) == 308, "HistoryRow is 308 bytes");
static_assert(offsetof(HistoryRow, date) == 256);
static_assert(offsetof(HistoryRow, seconds) == 272);
static_assert(offsetof(HistoryRow, recordOrdinal) == 288);
static_assert(offsetof(HistoryRow, grossSpeed) == 292);
static_assert(offsetof(HistoryRow, contentType) == 304);

// One user's summed results in one test kind (88 bytes).
struct RankRow {
    int rank;                // 1-based place after sorting
    char userName[52];       // NUL-terminated
    float grossSpeed;        // strokes (or words) per minute over all the user's records of the kind
    float netSpeed;
    int seconds;             // summed duration in whole seconds
    int strokes;             // summed Strokes
    int netHits;             // strokes - factor x wrong, or 0
    int wrong;               // strokes - summed CorrectStrokes
    int userId;              // UserID of the user record
    float correctSum;        // summed CorrectStrokes while the ranking is made
};
static_assert(sizeof(RankRow) == 88, "RankRow is 88 bytes");
static_assert(offsetof(RankRow, userName) == 4);
static_assert(offsetof(RankRow, grossSpeed) == 56);
static_assert(offsetof(RankRow, seconds) == 64);
static_assert(offsetof(RankRow, userId) == 80);

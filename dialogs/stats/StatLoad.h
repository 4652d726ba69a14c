// The statistics pages' figures read from action.dat in blocks (ActionScan): the same figures as
// the record-by-record walks of StatMath (LoadStatistics, LoadHistoryRows, LoadRanking), which
// stay as their plain reference, at a cost that lets the pages open on a file of a hundred
// thousand exercises within a second.
#pragma once
#include "StatMath.h"

void ScanStatistics(CRecordFile& actionFile, int userId, BOOL unitFlag, StatisticSeries& series);
// The user's records of the data type, newest first, at most max rows; the count of rows.
int ScanHistoryRows(CRecordFile& actionFile, int userId, int kind, int factor, bool wpm, const char* freeTyping,
                    HistoryRow* rows, int max);
// The sums of every row's user in the content type, then wrong strokes, net hits, seconds and
// speeds. Sums are kept in 64 bits and stored at most INT_MAX; no time gives no speed.
void ScanRanking(CRecordFile& actionFile, int contentType, int factor, bool wpm, RankRow* rows, int count);

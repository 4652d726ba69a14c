// What the trend, history and rank reports read: the statistics pages fill these and keep them
// while a report prints from them.
#pragma once
#include "../stats/StatRows.h"
#include "../stats/TrendChart.h"

struct TrendReportSource {
    const StatisticSeries* series = nullptr;
    TrendLevels levels;                  // the user's pass levels, the pass accuracy, the unit
    CString testTimeText, practiceTimeText;
    int chartType = 0;                   // the chart-type choice (0..3) and its list text
    CString chartTypeText;
};

struct HistoryReportSource {
    const HistoryRow* rows = nullptr;
    int count = 0;
    CString categoryText;                // the data-type choice's list text
};

struct RankReportSource {
    const RankRow* rows = nullptr;
    int count = 0;
    BOOL wordsPerMinute = FALSE;         // the speeds are in words per minute
};

// Tests and diagnostics: with KEYLOOM_TEST_STATE set (the desk's state file), the statistics
// sheet's pages write what they show to that file's name with ".statistics" added, as key=value
// lines rewritten at every change: the statistic page's figures, the history's and the rank's
// rows as their cells read, the page shown and where the sheet's tabs lie.
#pragma once
#include <string>

class CRecordGrid;
class CWnd;

bool StatisticsStateWanted();
// Sets (or, with an empty value, removes) a key and writes the file.
void NoteStatisticsState(const std::string& key, const std::string& value);
// The rows of a grid as key.row.N = cells joined by '|', key.rows = their count.
void NoteGridRows(const std::string& key, const CRecordGrid& grid, const void* records);
// The page shown (its index in the sheet) and the sheet's tabs: x,width of each in the tab
// strip's client area.
void NoteSheetPage(CWnd& page);

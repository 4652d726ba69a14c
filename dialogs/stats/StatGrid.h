// What the history and rank pages share about their record grids: the cell callbacks, the look
// of the grid and its header, and the speed columns' format with the unit text in it.
#pragma once
#include "../../framework/KlString.h"
#include "../../skin/controls/RecordGrid.h"

class CControlAspect;

enum { IDC_GRID_RESIZE_CURSOR = 241, IDC_GRID_HIDDEN_RESIZE_CURSOR = 242 };

// The duration text of the cell's seconds.
int DurationCell(HDC dc, RECT* cell, const BYTE* field, int size, int type, char* text, int row);
// The error hits of the cell's wrong strokes: string 57363 with the hits, the wrong strokes and
// the stored error factor (see SetErrorHitsCellFactor).
int ErrorHitsCell(HDC dc, RECT* cell, const BYTE* field, int size, int type, char* text, int row);
// The place of the row: its index + 1.
int RankNumberCell(HDC dc, RECT* cell, const BYTE* field, int size, int type, char* text, int row);

// What ErrorHitsCell shows with: the current user's error factor as stored, and the text of
// string 57363 (NULL: the built-in one). The grid's callbacks take no context: the page that
// sets up its grid gives them these.
void SetErrorHitsCellText(BYTE storedFactor, const char* format);
// The error-hits text itself (bounded to the cell).
void FormatErrorHits(long long wrong, BYTE storedFactor, const char* format, char* text);
// The durations' unit words (strings 174, 165, 164; NULL: the built-in ones).
void SetDurationCellUnits(const char* hours, const char* minutes, const char* seconds);

// "%.01f " followed by the unit text, its '%' signs doubled so that the text stays text.
CString SpeedColumnFormat(const char* unit);

// The grid look of both pages: row height 25, the border in the skin's tinted normal border
// colour, the header's faces and tinted text colours, and the resize cursors of the program.
void ApplyStatGridLook(CRecordGrid& grid, const CControlAspect* aspect, int frozenColumns);

// Puts the grid where the page's placeholder control stands and hides the placeholder.
void PlaceGridAtItem(CRecordGrid& grid, HWND page, int placeholderId);

// The text a cell shows over the records the grid was given: its callback's text where it has
// one (text: GRID_CELL_CHARS + 1 bytes).
void ShownCellText(const CRecordGrid& grid, const void* records, int row, int column, char* text);

// A column descriptor.
GridColumn MakeGridColumn(const char* title, int type, int offset, int size, const char* format, int width,
                          GridCellCallback callback = nullptr);

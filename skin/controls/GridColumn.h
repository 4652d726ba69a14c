// GridColumn: the descriptor with which an owner shows one field of its fixed-size records in a
// column of the record grid, and the cell texts made from it. A descriptor is outside data to the
// grid: a text field may lack its terminator, a field may reach past the record, and a format is
// taken only when it holds exactly the conversions its column type expects (else the type's
// default is used), so that no cell is read, formatted or written out of bounds.
#pragma once
#include <windows.h>

enum GridColumnType {
    GRID_TEXT = 0,        // a NUL-terminated string of size bytes in the record
    GRID_UINT = 1,        // an unsigned little-endian integer of size bytes (0 or more than 4: 4)
    GRID_FLOAT = 2,       // a float (size 0 means 4, at most 4)
    GRID_BOOL = 3,        // a byte, non-zero true; format "true text;false text"
    GRID_TM = 4,          // a C struct tm (nine int32), shown with strftime
    GRID_TEXTPTR = 5,     // a pointer to a NUL-terminated string
    GRID_SYSTEMTIME = 6,  // a SYSTEMTIME, shown as the user's date and time
};

enum { GRID_CELL_CHARS = 64 };   // a cell text holds at most this many characters (bytes)

// An owner-drawn cell: the DC (its state is restored afterwards), the cell rectangle, the field
// (NULL when it lies outside the record), its size and type, the cell text buffer
// (GRID_CELL_CHARS + 1 bytes) and the row. Non-zero: the cell is done; zero: the grid draws the
// text buffer.
typedef int (*GridCellCallback)(HDC dc, RECT* cell, const BYTE* field, int size, int type, char* text, int row);

struct GridColumn {
    char title[32];
    int alignment;       // header text: 0 left, 1 centre, 2 right
    UINT textFlags;      // DrawText flags of the cells; 0: the type's default
    int type;            // GridColumnType
    int offset;          // of the field in a record
    int size;            // of the field
    char format[64];     // empty: the type's default
    int width;           // pixels
    GridCellCallback callback;
};
static_assert(sizeof(void*) != 4 || sizeof(GridColumn) == 124, "the 124-byte column descriptor");

// The default format and text flags of a type ("" and 0 for types without them).
const char* GridDefaultFormat(int type);
UINT GridDefaultTextFlags(int type);
// TRUE when a format (at most 63 characters are looked at) can be used for the type: one integer
// conversion for GRID_UINT, one floating conversion for GRID_FLOAT (flags, width and precision
// allowed, no '*', no 'n', "%%" anywhere), only the conversions strftime knows for GRID_TM; the
// other types do not format with it and take any text.
BOOL GridFormatFits(int type, const char* format);
// The format a column is drawn with: its own when it fits, else the type's default.
void GridEffectiveFormat(const GridColumn& column, char out[64]);
// The bytes a field of the column needs in a record: -1 when it cannot lie in recordSize bytes.
int GridFieldBytes(const GridColumn& column, int recordSize);
// The cell text of a record's field (text: GRID_CELL_CHARS + 1 bytes; empty when the field does
// not lie in the record or cannot be shown). Cut texts never end inside a double-byte character.
void FormatGridCell(const GridColumn& column, const BYTE* record, int recordSize, char* text);
// Cuts a text to at most maxBytes bytes at a character boundary of the ANSI code page.
void CutToCharacters(char* text, int maxBytes);

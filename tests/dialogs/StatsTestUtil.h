// Shared by the statistics page tests and the end-to-end test of the statistics sheet: exercise
// records, action.dat and user.dat fixtures, what a grid cell shows, and where the trend chart
// must have drawn each value of a series on the screen.
#pragma once
#include "../../app/RecordFile.h"
#include "../../dialogs/stats/TrendChart.h"
#include "../../dialogs/stats/StatGrid.h"
#include "../../skin/controls/RecordGrid.h"
#include <cstring>
#include <string>
#include <vector>

namespace stats_test {

// One exercise on day `day` of 2026 (a later day is a later exercise).
inline ActionRecord Record(int user, int type, DWORD strokes, DWORD correct, DWORD ms, int day = 1,
                           const char* file = "", const char* name = "")
{
    ActionRecord r{};
    r.UserID = user;
    r.ContentType = type;
    r.Strokes = strokes;
    r.CorrectStrokes = correct;
    r.Duration = ms;
    r.StartTime.wYear = 2026;
    r.StartTime.wMonth = static_cast<WORD>(1 + (day / 28) % 12);
    r.StartTime.wDay = static_cast<WORD>(1 + day % 28);
    r.StartTime.wHour = static_cast<WORD>(day % 24);
    r.StartTime.wMinute = static_cast<WORD>(day % 60);
    lstrcpynA(r.FileName, file, sizeof r.FileName);
    lstrcpynA(r.ContentName, name, sizeof r.ContentName);
    return r;
}

// A new action.dat of the records as they are (status bytes included), written in one go.
inline bool WriteActionFile(const std::string& path, const std::vector<ActionRecord>& records)
{
    DeleteFileA(path.c_str());
    {
        CActionFile file;
        if (!file.Create(path.c_str())) return false;
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    SetFilePointer(h, 0, nullptr, FILE_END);
    const size_t chunk = 4096;
    bool ok = true;
    for (size_t i = 0; ok && i < records.size(); i += chunk) {
        const size_t n = records.size() - i < chunk ? records.size() - i : chunk;
        DWORD written = 0;
        ok = WriteFile(h, &records[i], static_cast<DWORD>(n * sizeof(ActionRecord)), &written, nullptr) &&
             written == n * sizeof(ActionRecord);
    }
    CloseHandle(h);
    return ok;
}

inline UserRecord User(int id, const char* name)
{
    UserRecord u{};
    u.UserID = id;
    lstrcpynA(u.UserName, name, sizeof u.UserName);
    u.DateCreate.wYear = 2026;
    u.DateCreate.wMonth = 3;
    u.DateCreate.wDay = 4;
    u.TimesUsage = 12;
    u.Single_Pass = 60;
    u.Single_Fullmark = 180;
    u.IME_Pass = 20;
    u.IME_Fullmark = 60;
    u.Pass_Accuracy = 80;
    u.Error_Factor = 5;
    return u;
}

inline bool WriteUserFile(const std::string& path, const std::vector<UserRecord>& users)
{
    DeleteFileA(path.c_str());
    CUserInfoFile file;
    if (!file.Create(path.c_str())) return false;
    for (const UserRecord& u : users)
        if (!file.AddRecord(&u)) return false;
    return true;
}

// The text a grid cell shows over the records it was given.
inline std::string CellShown(const CRecordGrid& grid, const void* records, int row, int column)
{
    char text[GRID_CELL_CHARS + 1] = "";
    ShownCellText(grid, records, row, column, text);
    return text;
}

// Where the chart of a frame (on the screen, chart drawn 12 pixels below its top as tall as the
// frame) puts value i of a series of n in the speed (accuracy = false) or accuracy panel.
inline POINT ChartPoint(const RECT& frame, int i, int n, int value, int pass, int full, bool accuracy)
{
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const int t = (h - 48) / 2, m = frame.left + 36, W = w - 48;
    const int top = frame.top + 12 + (accuracy ? t + 24 : 0);
    const int first = n > W ? n - W : 0, shown = n - first;
    const int k = i - first;
    const int x = n > W ? m + k : m + static_cast<int>(static_cast<long long>(k) * W / (shown > 1 ? shown - 1 : 1));
    return POINT{x, top + ChartValueOffset(value, pass, full, t)};
}

// The points of the series the screen does not show in the pen's colour (within a pixel).
template <class T>
std::vector<int> ChartPointsMissing(const RECT& frame, const T* values, int n, int pass, int full, bool accuracy,
                                    COLORREF pen)
{
    std::vector<int> missing;
    if (n < 2) return missing;
    HDC screen = GetDC(nullptr);
    const int W = frame.right - frame.left - 48;
    for (int i = n > W ? n - W : 0; i < n; ++i) {
        const POINT p = ChartPoint(frame, i, n, static_cast<int>(values[i]), pass, full, accuracy);
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) found = GetPixel(screen, p.x + dx, p.y + dy) == pen;
        if (!found) missing.push_back(i);
    }
    ReleaseDC(nullptr, screen);
    return missing;
}

}  // namespace stats_test

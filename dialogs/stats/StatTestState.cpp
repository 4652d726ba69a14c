/*
 * Keeps a sorted map of keys and values in memory and writes the whole map to a file whenever
 * something is noted. The Note functions change the map and then call Write; without the
 * environment variable they return at once and no file is made.
 */
#include "StatTestState.h"
#include "StatGrid.h"
#include "../../skin/dialogs/SkinDialog.h"
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
const std::string& StatePath()
{
    // The variable is read once, at the first call; changing it later in the process has no
    // effect.
    static const std::string path = [] {
        const char* state = getenv("KEYLOOM_TEST_STATE");
        return state && *state ? std::string(state) + ".statistics" : std::string();
    }();
    return path;
}

std::map<std::string, std::string>& Values()
{
    static std::map<std::string, std::string> values;
    return values;
}

void Write()
{
    // The text goes to a second file that then replaces the real one, so a reader does not meet a
    // half-written state.
    const std::string tmp = StatePath() + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f) return;
    for (const auto& kv : Values()) fprintf(f, "%s=%s\n", kv.first.c_str(), kv.second.c_str());
    fclose(f);
    // A reader that has the file open makes the replace fail for a moment.
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (MoveFileExA(tmp.c_str(), StatePath().c_str(), MOVEFILE_REPLACE_EXISTING)) return;
        Sleep(2);
    }
}
}  // namespace

bool StatisticsStateWanted() { return !StatePath().empty(); }

void NoteStatisticsState(const std::string& key, const std::string& value)
{
    if (!StatisticsStateWanted()) return;
    if (value.empty()) Values().erase(key);
    else Values()[key] = value;
    Write();
}

void NoteGridRows(const std::string& key, const CRecordGrid& grid, const void* records)
{
    if (!StatisticsStateWanted()) return;
    auto& values = Values();
    const std::string prefix = key + ".row.";
    // Old rows go first, or a grid that shrank from 5 rows to 3 would keep rows 3 and 4. The dot
    // after "row" keeps the ".rows" count out of the range.
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
        it = values.erase(it);
    const int rows = grid.GetRecordCount();
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int column = 0; column < grid.GetColumnCount(); ++column) {
            char text[GRID_CELL_CHARS + 1];
            ShownCellText(grid, records, row, column, text);
            line += (column ? "|" : "") + std::string(text);
        }
        values[prefix + std::to_string(row)] = line;
    }
    values[key + ".rows"] = std::to_string(rows);
    Write();
}

void NoteSheetPage(CWnd& page)
{
    if (!StatisticsStateWanted()) return;
    auto* sheet = dynamic_cast<CSheetDlg*>(CWnd::FromHandlePermanent(::GetParent(page.m_hWnd)));
    if (!sheet) return;
    int index = -1;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i) == &page) index = i;
    std::string tabs;
    for (const TabItem* tab : sheet->TabStrip().Tabs())
        tabs += (tabs.empty() ? "" : ";") + std::to_string(tab->x) + "," + std::to_string(tab->width);
    // Set directly in the map, since the call below writes both keys in one go.
    Values()["sheet.tabs"] = tabs;
    NoteStatisticsState("sheet.page", std::to_string(index));
}

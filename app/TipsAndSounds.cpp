// The tip of the day and the interface sounds of the application object.
#include "AppServices.h"
#include "PathHelpers.h"
#include "TipPick.h"
#include "UiSounds.h"
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mmsystem.h>
#include <vector>

namespace {
// Points into the tips text without copying it, so that text must outlive the list; length bounds
// the tip, as no NUL follows it.
struct TipLine { const char* start; int length; };

// Lines that hold anything; a CR left at a line end does not count as content.
std::vector<TipLine> NonEmptyLines(const char* tips)
{
    std::vector<TipLine> lines;
    const char* p = tips;
    for (;;) {
        const char* end = strchr(p, '\n');
        int len = end ? static_cast<int>(end - p) : static_cast<int>(strlen(p));
        int content = len;
        // "A\r\n\r\nB\n" gives A and B: the lone CR shrinks to nothing, and so does the empty rest
        // after the last line feed.
        if (content > 0 && p[content - 1] == '\r') --content;
        if (content > 0) lines.push_back({p, content});
        if (!end) break;
        p = end + 1;
    }
    return lines;
}
}

BOOL PickTipLine(const char* tips, int lines, bool first, int random, CString& out)
{
    if (!tips || lines <= 0) return FALSE;
    std::vector<TipLine> tipLines = NonEmptyLines(tips);
    if (tipLines.empty()) return FALSE;
    size_t k = 0;
    if (!first) {
        // Adding 1 before negating keeps the lowest int from overflowing; -1 becomes 0. With three
        // tips, 7 picks index 1.
        unsigned r = static_cast<unsigned>(random < 0 ? -(random + 1) : random);
        k = r % tipLines.size();
    }
    out = CString(tipLines[k].start, tipLines[k].length);
    return TRUE;
}

void CAppServices::GetTipOfTheDay(CString& out, BOOL first)
{
    if (!m_pszTips || m_nTipLines == 0) return;
    srand(static_cast<unsigned>(time(nullptr)));
    PickTipLine(m_pszTips, m_nTipLines, first != FALSE, rand(), out);
}

void CAppServices::PlayUiSound(int id)
{
    if (!m_pUser || m_pUser->SoundOn == 0 || m_bMute) return;
    // The range is checked before the id reaches UiSoundPath.
    if (id < 0 || id >= UISOUND_COUNT) return;
    const char* path = UiSoundPath(id);
    // PlaySound would play the system default sound for a missing file, so the file is checked
    // first; SND_ASYNC returns without waiting for the sound to end.
    if (path && *path && FileExists(path))
        PlaySoundA(path, nullptr, SND_ASYNC | SND_FILENAME);
}

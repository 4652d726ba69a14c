/*
 * Turns plain numbers into the geometry of a report page and reads the template that supplies its
 * text and fonts, keeping no state between calls. ReadReportTemplate must succeed first, because
 * the block heights given to FitPage are measured from its text and fonts. The rows per page that
 * FitPage answers are what PageCountOf and FirstRowOfPage expect. Page numbers are 0-based
 * throughout, except for the range that PrintedPages takes in.
 */
#include "ReportLayout.h"
#include "../../app/ConfigStore.h"
#include "../../app/PathHelpers.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

const char* ReportTemplateFile(int kind)
{
    // The entries stand in the order of ReportKind, so a new kind needs its file name at the same
    // position.
    static const char* const files[REPORT_KIND_COUNT] = {"printtempl_result.txt", "printtempl_trendline.txt",
                                                         "printtempl_history.txt", "printtempl_rank.txt"};
    return kind >= 0 && kind < REPORT_KIND_COUNT ? files[kind] : nullptr;
}

CString ReportTemplatePath(const char* programFolder, int kind)
{
    const char* file = ReportTemplateFile(kind);
    if (!file) return CString();
    CString path;
    // No separator is added, so the folder must end with a backslash; a null folder gives a
    // relative path.
    path.Format("%sSysDat\\%s", programFolder ? programFolder : "", file);
    return path;
}

namespace {

// The three keys share the font's name as prefix, "normal_font_size" for example. The size is
// taken as the file gives it; CReportPage::MakeFonts limits it later.
void ReadFont(CConfigStore& ini, const char* path, const char* name, int defSize, ReportFontSpec& out)
{
    char key[64];
    snprintf(key, sizeof key, "%s_font_face", name);
    ini.ReadIniString(path, "Font", key, out.face, sizeof out.face, "Tahoma");
    snprintf(key, sizeof key, "%s_font_size", name);
    ini.ReadIniInt(path, "Font", key, out.size, defSize);
    snprintf(key, sizeof key, "%s_font_bold", name);
    ini.ReadIniInt(path, "Font", key, out.bold, 1);
}

void ReadBlock(CConfigStore& ini, const char* path, const char* section, const char* item, CString& block,
               int& align)
{
    // A negative count simply runs no loop. An empty item after the first text still adds a
    // newline and so makes a blank line.
    int count = 0;
    ini.ReadIniInt(path, section, "item_count", count, 0);
    count = std::min(count, static_cast<int>(TEMPLATE_MAX_ITEMS));
    for (int i = 0; i < count; ++i) {
        char key[32], text[260];
        snprintf(key, sizeof key, "%s_%d", item, i);
        ini.ReadIniString(path, section, key, text, sizeof text, "");
        // An empty block takes the item as it is, so leading empty items vanish.
        if (block.IsEmpty()) block = text;
        else block += CString("\n") + text;
    }
    int a = 0;
    ini.ReadIniInt(path, section, "align", a, 0);
    // Any other number leaves the caller's value, which is -1 in a fresh ReportTemplate.
    if (a >= 0 && a <= 2) align = a;
}
}  // namespace

TemplateStatus ReadReportTemplate(const char* path, ReportTemplate& out)
{
    if (!path || !FileExists(path)) return TEMPLATE_MISSING;
    CConfigStore ini;
    char tag[64];
    ini.ReadIniString(path, "General", "Tag", tag, sizeof tag, "");
    if (strcmp(tag, REPORT_TEMPLATE_TAG) != 0) return TEMPLATE_WRONG_TAG;
    // The result is reset only once the tag has matched, so a missing or foreign file leaves the
    // caller's template untouched.
    out = ReportTemplate();
    ReadFont(ini, path, "normal", 90, out.normal);
    ReadFont(ini, path, "middle", 120, out.middle);
    ReadFont(ini, path, "large", 140, out.large);
    ReadFont(ini, path, "small", 90, out.small);
    ReadBlock(ini, path, "Title", "title", out.title, out.titleAlign);
    ReadBlock(ini, path, "Detail", "detail", out.detail, out.detailAlign);
    ReadBlock(ini, path, "Foot", "foot", out.foot, out.footAlign);
    return TEMPLATE_READ;
}

PageFitResult FitPage(const PageFit& in)
{
    PageFitResult r;
    r.topMargin = in.topMargin;
    r.bottomMargin = in.bottomMargin;
    r.topMarginHm = in.topMarginHm;
    r.bottomMarginHm = in.bottomMarginHm;
    const int H = in.paperHeight, T = in.topMargin, B = in.bottomMargin;
    const int S = in.titleHeight + in.detailHeight + in.footHeight;
    // With paper 1000, blocks 800 and margins of 150 each, 1100 is needed, so both margins become
    // (1000 - 800) / 2 = 100. When even the blocks do not fit, the margins stay as they were.
    if (H < T + B + S) {
        if (H < S || T + B <= 0) {
            r.tooShort = H < S;
        } else {
            r.topMargin = r.bottomMargin = (H - S) / 2;
            // The metric margins shrink in the same proportion as the pixel ones: 4000 + 4000
            // becomes 8000 x 200 / 300 / 2 = 2666 each. The product is formed in 64 bits so that
            // it cannot overflow.
            const long long hm = static_cast<long long>(in.topMarginHm + in.bottomMarginHm) * (H - S) / (T + B) / 2;
            r.topMarginHm = r.bottomMarginHm = static_cast<int>(hm);
        }
    }
    // This uses the margins already shrunk, which leave room for at least one detail block. Paper
    // 1000, title 60, foot 40 and margins of 100 leave 700, so seven details of 100 fit.
    if (in.detailHeight > 0) {
        const int room = H - in.footHeight - r.bottomMargin - in.titleHeight - r.topMargin;
        r.rowsPerPage = room > 0 ? room / in.detailHeight : 0;
    }
    return r;
}

int PageCountOf(int rows, int rowsPerPage)
{
    if (rows <= 0 || rowsPerPage <= 0) return 0;
    // Adding one less than a full page rounds up: 21 rows at 10 a page give 30 / 10 = 3.
    return (rows + rowsPerPage - 1) / rowsPerPage;
}

int ClampPage(int page, int pageCount)
{
    // The upper limit comes first; with no pages it yields -1, which the next line lifts to 0.
    if (page >= pageCount) page = pageCount - 1;
    return page < 0 ? 0 : page;
}

int FirstRowOfPage(int page, int rowsPerPage) { return page * rowsPerPage; }

int TrendChartHeight(int slots, int normalLineHeight, const PageFit& in)
{
    if (slots <= 0) return 0;
    const int free = in.paperHeight - in.detailHeight - in.titleHeight - in.footHeight - in.bottomMargin - in.topMargin;
    // Two slots with a line height of 14 and 100 free pixels give (2 x 74 + 100) / 2 = 124. Blocks
    // too tall for the paper make the free height negative and lower the result, down to 0.
    const int h = (slots * (normalLineHeight + 60) + free) / slots;
    return std::max(0, std::min(h, 250));
}

int HundredthsMmToPixels(int value)
{
    // 96 pixels per inch of 2540 hundredths of a millimetre, rounded half away from zero.
    const long long v = static_cast<long long>(value) * 96;
    // Integer division cuts toward zero, so negative values are rounded through their positive
    // counterpart. 2500 gives 241270 / 2540 = 94.
    return static_cast<int>(v >= 0 ? (v + 1270) / 2540 : -((-v + 1270) / 2540));
}

int FullPageZoom(int vw, int vh, int pw, int ph)
{
    if (pw <= 0 || ph <= 0) return 100;
    vw = std::max(vw, 0);
    vh = std::max(vh, 0);
    // Whole percents, halves up.
    const int zx = static_cast<int>((vw * 200LL + pw) / (2LL * pw));
    const int zy = static_cast<int>((vh * 200LL + ph) / (2LL * ph));
    int z;
    // In a wide view, upright paper is limited by its height; wide paper takes the width's zoom
    // only if its height then fits. A view of 800 x 600 gives paper of 1123 x 794 a zoom of 71,
    // since 794 x 71 / 100 = 563 fits in 600. The next line mirrors this for tall views.
    if (vh < vw) z = (pw >= ph && vh >= static_cast<long long>(ph) * zx / 100) ? zx : zy;
    else z = (pw < ph && vw >= static_cast<long long>(pw) * zy / 100) ? zy : zx;
    return std::max(z, 1);
}

// Text that does not start with a number gives 0, as null does.
int ZoomOfText(const char* text) { return text ? atoi(text) : 0; }

int PanOffset(int offset, int delta, int clientSize, int pageSize)
{
    if (pageSize <= clientSize) return offset;
    // Offsets are zero or negative here. With client 500 and page 800, moving from -250 by -100
    // stops at -300, where the page's far edge meets the client's.
    return std::max(clientSize - pageSize, std::min(offset + delta, 0));
}

void TurnPaper(PaperSetup& p)
{
    std::swap(p.width, p.height);
    for (RECT* m : {&p.margins, &p.marginsHm}) {
        // The copy is needed because the sides trade places. Both margin sets turn together to
        // stay in step, and turning twice restores the paper.
        const RECT old = *m;
        *m = RECT{old.top, old.left, old.bottom, old.right};
    }
}

PageRange PrintedPages(bool rangeGiven, int fromPage, int toPage, int pageCount)
{
    PageRange r;
    // The default range, 0 to -1, is empty, so a loop from first to last prints nothing.
    if (pageCount <= 0) return r;
    r.first = 0;
    r.last = pageCount - 1;
    if (rangeGiven) {
        r.first = std::max(0, std::min(fromPage - 1, pageCount - 1));
        // The dialog counts from 1. Pages 3 to 99 of five give 2 to 4, and a reversed range such
        // as 4 to 2 gives just its first page, 3 to 3.
        r.last = std::max(r.first, std::min(toPage - 1, pageCount - 1));
    }
    return r;
}

// The arithmetic of a report page, apart from any window: the template file, the blocks fitted to
// the paper, the pages of a paged report, the zoom that shows a whole page, panning, paper sizes
// and the page range printed. Sizes are page pixels (96 per inch) unless named otherwise.
#pragma once
#include "../../framework/KlString.h"
#include <windows.h>

// --- the template ---------------------------------------------------------------------------------

#define REPORT_TEMPLATE_TAG "KEYLOOM_PRINT_TEMPL"
enum ReportKind { REPORT_RESULT = 0, REPORT_TREND = 1, REPORT_HISTORY = 2, REPORT_RANK = 3, REPORT_KIND_COUNT = 4 };
// The template file of a report kind ("printtempl_result.txt" ...); NULL for another kind.
const char* ReportTemplateFile(int kind);
// programFolder + "SysDat\" + the kind's file; empty for another kind.
CString ReportTemplatePath(const char* programFolder, int kind);

struct ReportFontSpec {
    char face[33] = "Tahoma";
    int size = 90;            // tenths of a point
    int bold = 1;
};

// Items of one block read at most: the count is a number from the file, and every missing item
// is written back into it.
enum { TEMPLATE_MAX_ITEMS = 200 };

struct ReportTemplate {
    ReportFontSpec normal, middle, large, small;
    CString title, detail, foot;
    int titleAlign = -1, detailAlign = -1, footAlign = -1;   // -1: not 0, 1 or 2 in the file
};
enum TemplateStatus { TEMPLATE_READ = 0, TEMPLATE_MISSING = 1, TEMPLATE_WRONG_TAG = 2 };
// Reads the template through the INI helpers (a missing key is written back with its default).
TemplateStatus ReadReportTemplate(const char* path, ReportTemplate& out);

// --- fitting the page -----------------------------------------------------------------------------

struct PageFit {
    int paperHeight = 0;
    int topMargin = 0, bottomMargin = 0;          // pixels
    int topMarginHm = 0, bottomMarginHm = 0;      // hundredths of a millimetre
    int titleHeight = 0, detailHeight = 0, footHeight = 0;
};
struct PageFitResult {
    bool tooShort = false;     // the blocks alone are taller than the paper
    int topMargin = 0, bottomMargin = 0, topMarginHm = 0, bottomMarginHm = 0;
    int rowsPerPage = 0;       // never below 0
};
// Shrinks the top and bottom margins when the blocks fit the paper but not inside the margins,
// and counts the detail blocks that fit on one page.
PageFitResult FitPage(const PageFit& in);

// Pages of a paged report: rows over rows per page rounded up, 0 when no row fits a page.
int PageCountOf(int rows, int rowsPerPage);
// The current page kept inside the pages (0 when there are none).
int ClampPage(int page, int pageCount);
// The first row on a page.
int FirstRowOfPage(int page, int rowsPerPage);

// The height of one trend chart slot: each slot gets its line back, 60 pixels and a share of the
// free height, at most 250; 0 when there is no slot.
int TrendChartHeight(int slots, int normalLineHeight, const PageFit& in);

// --- paper, zoom and panning ----------------------------------------------------------------------

// Hundredths of a millimetre to page pixels (value x 96 / 2540, rounded).
int HundredthsMmToPixels(int value);
// The zoom (percent, at least 1) at which the whole page fits the view.
int FullPageZoom(int viewWidth, int viewHeight, int paperWidth, int paperHeight);
// The zoom of a zoom list text: the number it starts with ("25%" gives 25).
int ZoomOfText(const char* text);
// The pan offset after a mouse move: held between client - page and 0 when the page
// (with its border) is larger than the client area, else unchanged.
int PanOffset(int offset, int delta, int clientSize, int pageSize);

// Paper and margins turned a quarter for a report that wants wide paper.
struct PaperSetup {
    int width = 0, height = 0;
    RECT margins{94, 94, 94, 94};                 // pixels: left, top, right, bottom
    RECT marginsHm{2500, 2500, 2500, 3500};       // hundredths of a millimetre
};
// Swaps width and height and turns the margins with the paper (left takes the top, top the
// left, right the bottom, bottom the right).
void TurnPaper(PaperSetup& paper);

// The pages printed, 0-based and inside the report: the dialog's range when it gave one.
struct PageRange {
    int first = 0, last = -1;
};
PageRange PrintedPages(bool rangeGiven, int fromPage, int toPage, int pageCount);

/*
 * Works out what an exercise's grade and content type allow next, shows that with the figures and
 * comment, and keeps the user's answers in the page's members. OnInitDialog follows a fixed order:
 * the grade strip is fetched first because its height places the comment view, then the controls
 * are skinned, then the starting choice is computed and pushed to the radios. Either way of
 * closing the sheet reads the controls back. The grade picture is drawn in WM_PAINT from the same
 * group rectangle that placed the comment.
 */
#include "ResultPage.h"
#include "../app/AppServices.h"
#include "../skin/TypingAspect.h"
#include "../desk/content/TypingContent.h"
#include <new>

// An index of 0 means there is nothing to offer for that choice. A CONTENT_KB_LESSON with lesson 4
// and next lesson 0 gives {true, false}: comprehensive is offered, next lesson is not.
ResultChoices AllowedResultChoices(int type, int lessonIndex, int nextLessonIndex)
{
    switch (type) {
    case CONTENT_KB_LESSON: return {lessonIndex != 0, nextLessonIndex != 0};
    case CONTENT_KB_COMPREHENSIVE: return {false, nextLessonIndex != 0};
    case CONTENT_IME_COMPREHENSIVE: return {false, true};
    case CONTENT_TEXT_SBCS:
    case CONTENT_TEXT_DBCS:
    case CONTENT_TEXT_MIXED:
    case CONTENT_FREE_TYPING: return {false, false};
    default: return {true, true};
    }
}

// Review outranks "always recommend", which outranks the choice handed in. With always set, no
// free typing and {false, true} allowed, grade 4 gives CHOICE_NEXT_LESSON and grade 2 gives
// CHOICE_AGAIN. A handed-in -1 fails the final range check and also becomes CHOICE_AGAIN.
int RecommendedChoice(bool review, int grade, bool always, int handedIn, bool freeTyping, ResultChoices allowed)
{
    int choice = handedIn;
    if (review) {
        choice = grade >= 3 ? CHOICE_DESK : CHOICE_AGAIN;
    } else if (always) {
        if (grade < 3) choice = CHOICE_AGAIN;
        else if (freeTyping) choice = CHOICE_DESK;
        else if (allowed.comprehensive) choice = CHOICE_COMPREHENSIVE;
        else if (allowed.nextLesson) choice = CHOICE_NEXT_LESSON;
        else choice = CHOICE_DESK;
    }
    // A choice whose button is disabled falls back to once again.
    if ((choice == CHOICE_COMPREHENSIVE && (!allowed.comprehensive || review)) ||
        (choice == CHOICE_NEXT_LESSON && (!allowed.nextLesson || review)) || choice < 0 || choice > 3)
        choice = CHOICE_AGAIN;
    return choice;
}

// Steps by whole characters and stops before one that would cross the limit. Two double-byte
// characters with limit 3 give 2: the second would end at 4. A null text gives 0.
int CutAnsiText(const char* text, int limit)
{
    int n = 0;
    while (text && text[n] && n < limit) {
        // A lead byte directly before the terminator counts as one byte, so the walk cannot step
        // over the end of the text.
        const int step = ::IsDBCSLeadByte(static_cast<BYTE>(text[n])) && text[n + 1] ? 2 : 1;
        if (n + step > limit) break;
        n += step;
    }
    return n;
}

CResultPage::CResultPage() : CSheetPage(IDD)
{
    m_strTitle = AppString(52060, "Result");
}

CResultPage::~CResultPage()
{
    if (m_hGradeBitmap) ::DeleteObject(m_hGradeBitmap);
}

void CResultPage::SetComment(const char* text)
{
    // Each ANSI byte yields at most one wide character, so a buffer of the byte count plus one
    // holds the text and its terminator.
    const int bytes = text ? CutAnsiText(text, 512) : 0;
    // The viewer owns the converted text.
    wchar_t* wide = new (std::nothrow) wchar_t[static_cast<size_t>(bytes) + 1];
    if (!wide) {
        m_comment.SetText(nullptr, 0, FALSE);
        return;
    }
    const int n = bytes ? ::MultiByteToWideChar(CP_ACP, 0, text, bytes, wide, bytes) : 0;
    wide[n] = 0;
    m_comment.SetText(wide, n, TRUE);
}

void CResultPage::DoDataExchange(BOOL save)
{
    struct { int id; CString* text; } texts[] = {{1081, &m_strAccuracy}, {1083, &m_strGrossSpeed}, {1084, &m_strNetSpeed},
                                              {1082, &m_strTotal},    {1193, &m_strErrorHits}, {1021, &m_strDuration}};
    // The position in this array is the ResultChoice value, which is why 1100 (comprehensive)
    // stands before 1099 (next lesson). Reordering it would change what m_nChoice means. If no
    // radio is checked on saving, m_nChoice keeps its value.
    const int radios[] = {1098, 1100, 1099, 1101};
    if (save) {
        for (int i = 0; i < 4; ++i)
            if (IsDlgButtonChecked(radios[i])) m_nChoice = i;
        m_bAlwaysRecommend = IsDlgButtonChecked(1102) ? TRUE : FALSE;
        m_bSaveResult = IsDlgButtonChecked(1141) ? TRUE : FALSE;
    } else {
        for (auto& t : texts) SetDlgItemText(t.id, *t.text);
        for (int i = 0; i < 4; ++i) CheckDlgButton(radios[i], i == m_nChoice ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(1102, m_bAlwaysRecommend ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(1141, m_bSaveResult ? BST_CHECKED : BST_UNCHECKED);
    }
}

BOOL CResultPage::OnInitDialog()
{
    CTypingAspect* aspect = AppAspect();
    if (m_hGradeBitmap) ::DeleteObject(m_hGradeBitmap);
    m_hGradeBitmap = aspect ? aspect->GetResultBitmap() : nullptr;

    // Created with an empty rectangle, because its place depends on the strip and the group frame
    // measured below.
    RECT none{0, 0, 0, 0};
    if (!m_comment.Create(WS_VISIBLE, none, this, 2000)) return FALSE;
    if (aspect) {
        m_comment.SetTextFont(aspect->m_strMsgFontName, aspect->m_nMsgFontSize, aspect->TintColor(aspect->m_crMsgText),
                              aspect->m_bMsgFontBold, FALSE);
    }
    m_comment.m_crBackground = m_crBack;
    m_comment.SetMargins(10, 5, 10, 5);
    RECT group;
    ::GetWindowRect(::GetDlgItem(m_hWnd, 1080), &group);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&group), 2);
    const BitmapExtent strip = BitmapSize(m_hGradeBitmap);
    // Strip cells are square, so the height is also the width to keep free for the picture. With a
    // group left of 10 and a 64-pixel cell, the comment starts at 84. Without a strip the group's
    // height is used instead.
    const int cell = m_hGradeBitmap ? strip.cy : group.bottom - group.top;
    m_comment.MoveWindow(group.left + cell + 10, group.top + 20, group.right - 5 - (group.left + cell + 10),
                         group.bottom - 5 - (group.top + 20));

    struct { CSkinButton* b; int id; } buttons[] = {
        {&m_groupStatistic, 1075}, {&m_groupComment, 1080}, {&m_groupRecommend, 1085}, {&m_radioAgain, 1098},
        {&m_radioNext, 1099},      {&m_radioComprehensive, 1100}, {&m_radioDesk, 1101}, {&m_checkAlways, 1102},
        {&m_checkSave, 1141}};
    // The page's own skin comes first; the application's is used when the page has none.
    for (auto& b : buttons) b.b->SubclassDlgItem(b.id, this, m_pAspect ? m_pAspect : aspect);
    struct { int id; int str; const char* def; } labels[] = {
        {1075, 52062, "Statistic"},  {1080, 52061, "Comment"},     {1076, 52064, "Total hit:"},
        {1192, 57362, "Error hits:"}, {1020, 52063, "Duration:"},  {1077, 52066, "Accuracy:"},
        {1085, 52092, "Recommend"},  {1078, 52067, "Gross speed:"}, {1079, 52068, "Net speed:"},
        {1098, 52089, "Once Again"}, {1100, 52090, "Comprehensive"}, {1099, 52091, "Next lesson."},
        {1101, 52093, "Back to desktop."}, {1102, 52094, "Always recommend"}, {1141, 52070, "Save the result."}};
    for (auto& l : labels) SetDlgItemText(l.id, AppString(l.str, l.def));

    // Without content both indices are 0, which disables both choices for a keyboard lesson.
    const int lesson = m_pContent ? m_pContent->GetLessonIndex() : 0;
    const int next = m_pContent ? m_pContent->GetNextLessonIndex() : 0;
    const ResultChoices allowed = AllowedResultChoices(m_nContentType, lesson, next);
    const bool review = m_nDeskMode == 3;
    ::EnableWindow(::GetDlgItem(m_hWnd, 1100), allowed.comprehensive && !review);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1099), allowed.nextLesson && !review);
    if (review) ::EnableWindow(::GetDlgItem(m_hWnd, 1102), FALSE);
    // m_nChoice goes in as the handed-in choice and comes out as the starting one. This must
    // precede UpdateData(FALSE), which checks the matching radio.
    m_nChoice = RecommendedChoice(review, m_nGrade, m_bAlwaysRecommend != FALSE, m_nChoice,
                                  m_nContentType == CONTENT_FREE_TYPING, allowed);

    AppPlaySound(m_nGrade == 3 || m_nGrade == 4 ? UISOUND_RESULT_GOOD
                 : m_nGrade == 5               ? UISOUND_RESULT_VERYGOOD
                                               : UISOUND_RESULT_BAD);
    CSheetPage::OnInitDialog();
    UpdateData(FALSE);
    return FALSE;
}

// Reads the controls while they still exist, since the page's members are read after the sheet has
// closed.
BOOL CResultPage::OnSheetOK()
{
    UpdateData(TRUE);
    return TRUE;
}

void CResultPage::OnSheetCancel() { UpdateData(TRUE); }

void CResultPage::PaintGrade(HDC dc)
{
    // The strip holds grades 1 to 5 only: grade 0 (unusable standards) shows no picture.
    if (!m_hGradeBitmap || m_nGrade < 1 || m_nGrade > 5) return;
    const BitmapExtent strip = BitmapSize(m_hGradeBitmap);
    const int cell = strip.cy;
    // The strip must reach the end of the wanted cell: grade 5 with 64-pixel cells needs a width
    // of at least 320.
    if (cell <= 0 || strip.cx < m_nGrade * cell) return;
    RECT group;
    ::GetWindowRect(::GetDlgItem(m_hWnd, 1080), &group);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&group), 2);
    CTypingAspect* aspect = AppAspect();
    HPALETTE oldPal = aspect ? aspect->SelectAspectPalette(dc) : nullptr;
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, m_hGradeBitmap);
    // The picture is centred in the band the comment view uses. A band from 20 to 120 with a
    // 64-pixel cell leaves 36, so the picture starts at 38.
    const int top = group.top + 20, bottom = group.bottom - 5;
    ::BitBlt(dc, group.left + 10, top + (bottom - top - cell) / 2, cell, cell, mem, (m_nGrade - 1) * cell, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    if (oldPal) ::SelectPalette(dc, oldPal, FALSE);
}

LRESULT CResultPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        PaintGrade(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    return CSheetPage::WindowProc(msg, wParam, lParam);
}

/*
 * Takes a completed record through grading, the result sheet and storage, then turns the user's
 * choice into the desk's next action. RunResultSheet fills the page before the sheet opens and
 * reads it back after the sheet has run. While it runs, g_shownSheet points at its local state so
 * that StoreShownResultSheet can store the record early, and a flag there keeps it from being
 * added twice. ApplyNextStep works separately, from the choice alone.
 */
#include "ResultSheet.h"
#include "../app/DateTexts.h"
#include "../app/AppServices.h"
#include "../skin/TypingAspect.h"
#include "../desk/content/TypingContent.h"
#include <commdlg.h>
#include <cstdio>

// Returns a reference, so one function serves both for reading and writing. RunResultSheet opens
// on this page index and writes the active one back afterwards.
int& LastResultPage()
{
    static int page = 0;
    return page;
}

int& LastResultChoice()
{
    static int choice = 0;
    return choice;
}

// Free typing is tested first, so it keeps its own comment kind whatever the desk mode.
CommentKind CommentKindOf(int deskMode, int contentType)
{
    if (contentType == CONTENT_FREE_TYPING) return COMMENT_FREE_TYPING;
    if (deskMode == 3 || deskMode == 4) return COMMENT_REVIEW_GAME;
    return COMMENT_TUTORIAL_TEST;
}

int EvaluateResult(const ActionRecord& record, const UserRecord& user, bool english, int deskMode, int reason,
                   CActionFile* actionFile, CString& comment)
{
    GradeStandard std;
    // English content is measured against the Single thresholds, other content against the IME
    // ones; the accuracy threshold is common to both.
    std.pass = english ? user.Single_Pass : user.IME_Pass;
    std.fullmark = english ? user.Single_Fullmark : user.IME_Fullmark;
    std.passAccuracy = user.Pass_Accuracy;
    PreviousResult previous;
    bool hasPrevious = false;
    if ((deskMode == 1 || deskMode == 2) && actionFile) {
        ActionRecord found{};
        if (FindPreviousRecord(*actionFile, record, found)) {
            previous = PreviousResult{found.Strokes, found.CorrectStrokes, found.Duration};
            hasPrevious = true;
        }
    }
    // The previous result is passed only when one was found; a null pointer tells the evaluation
    // there is nothing to compare with.
    GradeResult g = EvaluateGrade(reason, CommentKindOf(deskMode, record.ContentType), record.Strokes,
                                  record.CorrectStrokes, record.Duration, std, hasPrevious ? &previous : nullptr);
    comment = JoinCommentLines(g.lines, [](int id) { return AppString(id, ""); });
    return g.grade;
}

namespace {
// The string file is translated by users: its text formats the figures only when its conversions
// are those of the figures, else the built-in format does.
CString FormatNumber(int id, const char* builtIn, long long value)
{
    // The value is narrowed to int because the conversion the text is checked against is "d".
    return FormatFromString(AppString(id, builtIn), builtIn, "d", static_cast<int>(value));
}
}  // namespace

void FillResultFigures(CResultPage& page, const ActionRecord& r, const UserRecord& user, bool english)
{
    // Words per minute needs both the user's setting and English content. With the setting on but
    // other content, the figures and the unit text both switch to CPM.
    const bool wpm = user.SpeedUnit_WPM && english;
    ResultFigures f = ComputeResultFigures(r.Strokes, r.CorrectStrokes, r.Duration, user.Error_Factor, wpm);
    page.m_strAccuracy = FormatFromString(AppString(55004, "%.2f %%"), "%.2f %%", "f", static_cast<double>(f.accuracy));
    const int unitId = wpm ? 55001 : 55002;
    const char* unitDef = wpm ? "% 3d WPM/min" : "% 3d CPM/min";
    page.m_strGrossSpeed = FormatNumber(unitId, unitDef, f.grossSpeed);
    page.m_strNetSpeed = FormatNumber(unitId, unitDef, f.netSpeed);
    page.m_strTotal = FormatNumber(55006, "%d Chars", r.Strokes);
    FormatDuration(f.durationSeconds, page.m_strDuration);
    const char* hitsDef = "%ld ( %ld error * %ld )";
    // The order of the arguments is part of the text: 15 hits from 3 errors with factor 5 read "15
    // ( 3 error * 5 )".
    page.m_strErrorHits = FormatFromString(AppString(57363, hitsDef), hitsDef, "ddd", static_cast<int>(f.errorHits),
                                           static_cast<int>(f.errors), static_cast<int>(f.factor));
}

namespace {
BOOL AskTextFile(CWnd* owner, CString& path)
{
    char file[MAX_PATH] = "";
    char filter[64];
    CString name = AppString(0, "Text file");
    // The dialog wants name and pattern each ended by a null, and one more null to end the list.
    // The two %c conversions write the first two, and the terminator of _snprintf is the last.
    _snprintf(filter, sizeof filter, "%s%c*.txt%c", static_cast<const char*>(name), 0, 0);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = "txt";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileNameA(&ofn)) return FALSE;
    path = file;
    return TRUE;
}
}  // namespace

namespace {
// The sheet that runs now, for the end of the session.
struct ShownSheet {
    CResultPage* page;
    const ResultSheetInput* in;
    ResultSheetOutcome* out;
    // Set once StoreShownResultSheet has stored the record; RunResultSheet checks it before adding
    // the record itself.
    bool recordStored = false;
};
ShownSheet* g_shownSheet = nullptr;
}  // namespace

ResultSheetOutcome RunResultSheet(const ResultSheetInput& in)
{
    ResultSheetOutcome out;
    if (!in.record || !in.user) return out;
    ActionRecord& r = *in.record;
    // A run without content is treated as English.
    const bool english = in.content ? in.content->IsEnglish() != FALSE : true;
    const bool freeTyping = r.ContentType == CONTENT_FREE_TYPING;

    auto* page = new CResultPage;
    FillResultFigures(*page, r, *in.user, english);
    CString comment;
    // Graded before AddRecord below, so this run has not yet put the record into the file searched
    // for a previous result.
    const int grade = EvaluateResult(r, *in.user, english, in.deskMode, in.reason, in.actionFile, comment);
    page->m_pContent = in.content;
    page->m_nDeskMode = in.deskMode;
    page->m_nContentType = r.ContentType;
    page->SetGrade(grade);
    page->SetComment(comment);
    page->m_bAlwaysRecommend = in.user->Always_RecommendAction ? TRUE : FALSE;
    page->m_nChoice = LastResultChoice();

    CSheetDlg sheet(AppAspect(), in.desk);
    sheet.AddPage(page);
    // The delay page needs at least one correct stroke, and free typing does not get it.
    if (!freeTyping && r.CorrectStrokes > 0) {
        auto* delays = new CKeyDelayPage(&r, in.desk);
        delays->m_bReview = FALSE;
        sheet.AddPage(delays);
    }
    sheet.SetCaption(AppString(52060, "Result"));
    // OK here means "save the text", so the button appears only when free typing produced some;
    // otherwise the sheet has just its close button.
    const bool saveText = freeTyping && r.CorrectStrokes > 0;
    if (saveText) {
        sheet.SetOkText(AppString(52172, ""));
        sheet.SetButtonExtraWidth(1, 30);
    } else {
        sheet.ShowOkButton(FALSE);
    }
    sheet.SetCancelText(AppString(52088, "&Close"));
    sheet.SetActivePage(LastResultPage());
    if (r.ContentType == CONTENT_TEXT_SBCS || r.ContentType == CONTENT_TEXT_DBCS ||
        r.ContentType == CONTENT_TEXT_MIXED || freeTyping) {
        sheet.SetExtraText(AppString(57364, "Print Diploma"));
        sheet.SetButtonExtraWidth(2, 60);
        sheet.m_pExtraTarget = in.desk;
        sheet.m_nExtraMessage = WM_PRINTRESULT;
        // The print request carries a pointer to the caller's record, which must stay alive while
        // the sheet runs.
        sheet.m_lExtraParam = reinterpret_cast<LPARAM>(&r);
    }
    ShownSheet shown{page, &in, &out};
    // The pointer refers to locals of this call, so it is put back right after the run. Restoring
    // the outer value rather than null keeps an enclosing sheet reachable if runs nest.
    ShownSheet* outer = g_shownSheet;
    g_shownSheet = &shown;
    out.sheetResult = in.runSheet ? in.runSheet(sheet) : sheet.DoModal();
    g_shownSheet = outer;

    if (out.sheetResult == IDOK && saveText && in.content) {
        CString path;
        if ((in.askTextPath ? in.askTextPath : AskTextFile)(in.desk, path)) out.textSaved = in.content->SaveTypedText(path) != FALSE;
    }
    // Does not depend on how the sheet was closed: the ticked box decides. Reviews (mode 3) are
    // not stored.
    if (page->m_bSaveResult && in.deskMode != 3 && in.actionFile && !shown.recordStored) {
        out.recordSaved = in.actionFile->AddRecord(&r) != FALSE;
        // The sheet closed with the box ticked: without a word the user takes the result for stored.
        if (!out.recordSaved && CWinApp::GetApp())
            GetAppServices().m_strRes.MessageByIdArg(51012, in.actionFile->GetPath(), in.desk, MB_OK, FALSE);
    }
    out.choice = page->m_nChoice < 0 ? CHOICE_AGAIN : page->m_nChoice;
    LastResultChoice() = out.choice;
    LastResultPage() = sheet.GetActiveIndex();
    in.user->Always_RecommendAction = page->m_bAlwaysRecommend ? 1 : 0;
    return out;
}

void StoreShownResultSheet()
{
    ShownSheet* shown = g_shownSheet;
    if (!shown) return;
    CResultPage& page = *shown->page;
    // While the window exists the latest ticks are in its controls, so they are fetched first;
    // otherwise the members already hold them.
    if (page.IsWindow()) page.UpdateData(TRUE);
    const ResultSheetInput& in = *shown->in;
    if (page.m_bSaveResult && in.deskMode != 3 && in.actionFile && !shown->recordStored) {
        shown->out->recordSaved = in.actionFile->AddRecord(in.record) != FALSE;
        // After a failed write the flag stays false, and closing the sheet tries again.
        shown->recordStored = shown->out->recordSaved;
    }
    in.user->Always_RecommendAction = page.m_bAlwaysRecommend ? 1 : 0;
}

LRESULT OnPrintRequest(UINT, WPARAM, LPARAM) { return 1; }

// Example: mode 4 with CHOICE_NEXT_LESSON and index 7 clears ColligateTrain, sets gameLesson to 7,
// leaves Train_Lesson alone and answers NEXT_GAME with newView 1. In mode 1 the 7 goes to
// Train_Lesson instead.
NextStep ApplyNextStep(int mode, int choice, int nextLessonIndex, UserRecord& user)
{
    NextStep s;
    const bool tutorial = mode == 1, game = mode == 4;
    switch (choice) {
    case CHOICE_AGAIN:
        s.action = tutorial ? NEXT_TUTORIAL : mode == 2 ? NEXT_TEST : mode == 3 ? NEXT_REVIEW : game ? NEXT_GAME : NEXT_HOME;
        return s;
    case CHOICE_COMPREHENSIVE:
    case CHOICE_NEXT_LESSON:
        // Only tutorials and games have lessons to move through; other modes leave the user record
        // untouched.
        if (!tutorial && !game) {
            s.action = NEXT_NOTHING;
            return s;
        }
        if (choice == CHOICE_COMPREHENSIVE) {
            user.ColligateTrain = 1;
        } else {
            user.ColligateTrain = 0;
            // A game moves its own lesson; the tutorial lesson stays where the user left it.
            if (game) s.gameLesson = nextLessonIndex;
            else user.Train_Lesson = nextLessonIndex;
        }
        s.action = game ? NEXT_GAME : NEXT_TUTORIAL;
        s.newView = 1;
        return s;
    default:
        s.action = NEXT_HOME;
        return s;
    }
}

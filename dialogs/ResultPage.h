// CResultPage: the first page of the result sheet: the exercise's figures, the comment with the
// grade picture, and the choice of what comes next, whether that choice is always recommended
// and whether the result is saved. The desk fills it before the sheet opens and reads the choices
// back afterwards (the choices count however the sheet is closed).
#pragma once
#include "../skin/dialogs/SkinDialog.h"
#include "../skin/dialogs/SkinMessageDlg.h"
#include "../skin/controls/TextPageView.h"

class CTypingContent;

// Next-step choices.
enum ResultChoice { CHOICE_AGAIN = 0, CHOICE_COMPREHENSIVE = 1, CHOICE_NEXT_LESSON = 2, CHOICE_DESK = 3 };

// Which choices a kind of content allows.
struct ResultChoices {
    bool comprehensive, nextLesson;
};
ResultChoices AllowedResultChoices(int contentType, int lessonIndex, int nextLessonIndex);
// The choice the page starts with. review: desk mode 3; handedIn: the choice made last time.
int RecommendedChoice(bool review, int grade, bool always, int handedIn, bool freeTyping, ResultChoices allowed);
// The first bytes of an ANSI text, at most limit, never ending inside a double-byte character.
int CutAnsiText(const char* text, int limit);

class CResultPage : public CSheetPage {
public:
    enum { IDD = 191 };
    CResultPage();
    ~CResultPage() override;

    void SetComment(const char* text);
    void SetGrade(int grade) { m_nGrade = grade; }

    BOOL OnInitDialog() override;
    BOOL OnSheetOK() override;
    void OnSheetCancel() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CTextPageView m_comment;
    CSkinButton m_groupStatistic, m_groupComment, m_groupRecommend;
    CSkinButton m_radioAgain, m_radioNext, m_radioComprehensive, m_radioDesk;
    CSkinButton m_checkAlways, m_checkSave;
    HBITMAP m_hGradeBitmap = nullptr;
    int m_nGrade = 0;
    int m_nDeskMode = 0;
    int m_nContentType = 0;
    CTypingContent* m_pContent = nullptr;
    CString m_strAccuracy, m_strGrossSpeed, m_strNetSpeed, m_strTotal, m_strDuration, m_strErrorHits;
    int m_nChoice = -1;
    BOOL m_bAlwaysRecommend = TRUE;
    BOOL m_bSaveResult = TRUE;

private:
    void PaintGrade(HDC dc);
};

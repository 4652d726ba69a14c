// CKeyDelayPage: how long the user hesitated before each key or character of one exercise, as
// bars scaled against the user's pass and full-mark speeds, slowest first, 24 to a page. In the
// result sheet it only shows the bars; as the review sheet's page it also takes the choice of
// what to review (the difficult keys found here, or characters typed in) and the view to review in.
#pragma once
#include "../skin/controls/SkinComboBox.h"
#include "../skin/controls/SkinEdit.h"
#include "../skin/dialogs/SkinDialog.h"
#include "../app/ActionRecord.h"
#include "../app/UserRecord.h"
#include <vector>

struct KeyDelayEntry {
    WORD ch;
    DWORD scaled;   // 600 the pass speed, up to 1000 the slowest key, 0 at full-mark speed or faster
};

// The scaled delay of d against the largest delay M and the pass and full-mark delays.
DWORD ScaleKeyDelay(DWORD d, DWORD largest, DWORD passDelay, DWORD fullDelay);
// Delay in ms per character of a speed in characters per minute; a speed of 0 counts as 1.
DWORD DelayOfSpeed(DWORD perMinute);
// The 512 entries of a record (keys, then its difficult double-byte characters up to the first
// 0), sorted slowest first; shown gets the number of entries before the first 0.
std::vector<KeyDelayEntry> ComputeKeyDelayTable(const ActionRecord& record, DWORD singlePass, DWORD singleFull,
                                                DWORD imePass, DWORD imeFull, int* shown);
// Bar geometry of a chart of height H: the bar top offset o of a scaled delay in a row of height f.
int KeyDelayBarOffset(int f, DWORD scaled);

class CKeyDelayPage : public CSheetPage {
public:
    enum { IDD = 262, PER_PAGE = 24 };
    CKeyDelayPage(ActionRecord* record, CWnd* parent = nullptr);
    ~CKeyDelayPage() override;

    // The views the review may run in (name and ViewId), in the view host's order.
    void AddView(const char* name, int viewId);

    BOOL OnInitDialog() override;
    BOOL OnSheetOK() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    int ComputeDelays();
    void DrawDelays();
    void OnDifficultKeys();
    void OnChooseChars();
    void SetLabels();

    CSkinButton m_btnPrev, m_btnNext, m_groupDelay, m_groupReview, m_radioDifficult, m_radioChoose;
    CSkinEdit m_editChars;
    CSkinComboBox m_comboView;
    ActionRecord* m_pRecord;
    std::vector<KeyDelayEntry> m_entries;
    int m_nShown = 0, m_nPageCount = 0, m_nCurPage = 0;
    CBitmap m_back;
    SIZE m_backSize{0, 0};
    CPointFont m_fontLabel, m_fontSmallLabel, m_fontScale;
    SYSTEMTIME m_startTime{};
    BOOL m_bReview = TRUE;
    int m_nReviewKind = 0;
    CString m_strReviewChars;
    int m_nRadio = 0;

private:
    std::vector<std::pair<CString, int>> m_views;
    RECT m_chart{};
    void Page(int delta);
};

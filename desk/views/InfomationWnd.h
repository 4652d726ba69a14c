// CInfomationWnd: the desk's tip panel, a skinned child panel that shows the tip of the day,
// lesson tips and other hints as paged text in its text viewer. The desk owns it as a member,
// places it by the skin and turns the viewer's pages with its tip-page commands.
#pragma once
#include "../../skin/controls/TextPageView.h"
#include "../../skin/SkinFrame.h"
#include "../../skin/controls/IconBarWnd.h"

// Converts at most the first maxBytes bytes of an ANSI text of the code page into out, which
// holds outUnits UTF-16 units and always ends with a 0 (so at most outUnits - 1 characters).
// The cut falls between characters: a double-byte character that it would split is dropped.
// Returns the characters written.
int AnsiToPanelText(const char* text, int maxBytes, UINT codePage, wchar_t* out, int outUnits);

class CInfomationWnd : public CSkinPanelWnd {
public:
    enum { TEXT_BUFFER_CHARS = 2048, TEXT_BYTES = 2048, ID_TEXTVIEW = 1, ID_ICONBAR = 2 };

    CInfomationWnd();
    ~CInfomationWnd() override;

    // Shows the text (NULL empties the panel); FALSE only without the buffer.
    BOOL SetText(const char* text, BOOL redraw);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CIconBarWnd m_iconBar;
    CTextPageView m_textView;
    wchar_t* m_pTextBuffer = nullptr;

private:
    int OnCreate();
    void FitViewer();
};

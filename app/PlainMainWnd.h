// The main window while the program has no typing desk yet: a frame that shows the program's
// name and the current user, and quits with the global settings saved.
#pragma once
#include "../framework/FrameWnd.h"
#include "../skin/SkinFrame.h"

class CPlainMainWnd : public CFrameWnd {
public:
    CPlainMainWnd();
protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
private:
    void OnPaint();
    CSkinFrame m_frame;   // caption, borders and buttons drawn by the skin
};

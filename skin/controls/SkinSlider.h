// CSkinSlider: a horizontal slider drawn from the skin's slider strip (track ends, a stretched
// middle and a thumb, enabled and disabled). It takes the place of a static control of a dialog
// template, keeps an integer range and position, follows the mouse while the left button is down
// and tells its parent every change of value with WM_SLIDERMOVE.
#pragma once
#include "../../framework/Wnd.h"
#include "../ControlAspect.h"

// Slider -> parent: wParam the control id, lParam the new position.
#define WM_SLIDERMOVE 0x590

// The value under a mouse x (client coordinates) of a slider `width` wide with a thumb `thumb`
// wide. A slider no wider than its thumb has no free length: every x gives min or max.
int SliderValueAt(int x, int width, int thumb, int minValue, int maxValue);
// The left edge of the thumb for a position over the free length d (width - thumb).
int SliderThumbX(int pos, int freeLength, int minValue, int maxValue);

class CSkinSlider : public CWnd {
public:
    CSkinSlider() = default;

    BOOL SubclassDlgItem(UINT id, CWnd* parent, CControlAspect* aspect);
    void SetRange(int minValue, int maxValue);
    void SetPos(int pos);
    int GetPos() const { return m_nPos; }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CControlAspect* m_pAspect = nullptr;
    BOOL m_bDragging = FALSE;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nThumbWidth = 0;
    int m_nMin = 0, m_nMax = 0, m_nPos = 0;

private:
    int Clamp(int value) const;
    void TrackTo(int x);
    void Paint();
};

// CSpeedMeterWnd: the strip of live figures under the desk's typing area: the typing speed
// against the user's full-mark speed, the accuracy and a keystroke pulse, each as a labelled bar,
// then a caption and a value text (next key, code or stroke count). It draws over a copy of the
// desk's own picture so that it blends in. The desk places it, gives it the skin's layout record
// and feeds it after every keystroke.
#pragma once
#include "SpeedMeterMath.h"
#include "../../app/DrawHelpers.h"
#include "../../framework/Gdi.h"
#include "../../framework/Wnd.h"
#include "../../skin/PointFont.h"

struct TypingInfoLayout;

enum { IDT_METER_WINK = 1000 };

class CSpeedMeterWnd : public CWnd {
public:
    CSpeedMeterWnd();
    ~CSpeedMeterWnd() override;

    virtual BOOL Create(DWORD style, CWnd* parent, UINT id);
    void SetSkin(const TypingInfoLayout* layout);
    // Copies the meter's strip of the desk's picture at (start x, start y + offset).
    BOOL CaptureBackground(HDC deskPicture, int offsetY);
    void SetValues(const MeterValues& values);
    void SetValueText(const char* text);
    void SetCaption(const char* text);
    // A keystroke: the pulse is full again.
    void Wink();
    void KillWinkTimer();

    int MeterWidth() const { return m_nWidth; }
    int MeterHeight() const { return m_nHeight; }
    int WinkLevel() const { return m_wink.Level(); }
    int WinkCount() const { return m_nWinks; }
    BOOL WinkTimerRuns() const { return m_nWinkTimer != 0; }
    const CString& ValueText() const { return m_strValue; }
    const CString& Caption() const { return m_strCaption; }
    // The text beside the speed bar for the present values.
    CString SpeedText() const;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Paints the parts of the strip that meet the clip rectangle.
    void Paint(HDC dc, const RECT& clip);
    void DrawLabel(HDC dc, const char* text, int right, const RECT& clip);
    void DrawLabel(HDC dc, int id, const char* def, int right, const RECT& clip);
    RECT ValueRect() const;
    void DrawBar(HDC dc, const RECT& rc, int length, const char* text, int row);
    void DrawWinkColumn(HDC dc);
    void WinkStep();

    MeterValues m_values{};
    CMemoryImage m_background;     // the desk's picture under the strip
    const TypingInfoLayout* m_pLayout = nullptr;
    int m_nWidth = 0, m_nHeight = 0, m_nBarBitmapWidth = 0, m_nBarHeight = 0;
    COLORREF m_crTitle = 0x000000, m_crShadow = 0xFFFFFF;
    CPointFont m_fontTitle, m_fontValue;
    UINT m_nWinkInterval = 100;
    UINT_PTR m_nWinkTimer = 0;
    CWinkLevel m_wink;
    int m_nWinks = 0;           // winks so far; the desk's test state reports them
    CString m_strValue, m_strCaption;
    CMemoryImage m_back;           // the strip as it is shown
    CMaskedImage m_bar;            // a copy of the skin's bars
};

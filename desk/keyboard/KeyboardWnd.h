// CKeyboardWnd: the on-screen keyboard. It draws a PC keyboard from a layout, lights the keys the
// user presses (following the real Shift, Ctrl, Alt, Caps Lock and Num Lock state), marks the next
// key to type with the Shift or AltGr it needs, crosses a wrongly pressed key, and tells the desk
// which key and finger belong to a character. The desk's keyboard derives from it.
#pragma once
#include "KeyLayout.h"
#include "../../app/DrawHelpers.h"
#include "../../framework/Gdi.h"
#include "../../framework/Wnd.h"
#include <windows.h>
#include <vector>

class CTypingAspect;

// Sent to the parent when a key goes down while a hint is pending: wParam 1 the hinted character
// was typed, 0 another key; lParam the hint characters left.
enum { WM_KEYBOARD_RESULT = 0x4C9 };

// Key geometry in pixels.
struct KeyMetrics {
    int W = 36, H = 34;          // key width and height
    int GX = 2, GY = 4;          // gaps
    int insetX = 4, insetY = 4;  // caption insets
};

// Width of a key of this width code at its running position (the next key starts GX after it).
int KeyWidthPixels(DWORD widthCode, const KeyMetrics& m);
// The rectangle a key covers when its running position is (x, y); two-row keys reach into the
// row below, and the tall Enter (73) starts W / 2 + GX / 2 left of x.
RECT KeyDrawRect(DWORD widthCode, int x, int y, const KeyMetrics& m);
// The part of a two-row Enter key's rectangle that is not the key (empty for other codes).
RECT KeyCutAwayRect(DWORD widthCode, const RECT& keyRect, const KeyMetrics& m);
// Keys per row of the numeric pad.
extern const int kNumericPadRows[KEY_ROWS];
// The smallest key bitmap SetKeyBitmap accepts for these metrics.
SIZE MinimumKeyBitmapSize(const KeyMetrics& m);

class CKeyboardWnd : public CWnd {
public:
    CKeyboardWnd();
    ~CKeyboardWnd() override;

    // Sees every message of the application; reacts to key messages only and never eats one.
    virtual BOOL OnKeyMessage(const MSG* msg);
    virtual void GetNeededSize(SIZE* size);
    virtual void FillKeyBackground(CDC& dc, int x, int y, int width, int height);
    virtual void DrawKeys(CDC& dc, int x, int y);
    // Draws one key whose running position is (x, y) unless it is clean; returns the advance.
    virtual int DrawKey(CDC& dc, CDC& memDC, int x, int y, KeyRecord& key, int index);
    virtual void BuildDefaultLayout();
    // Reads a .kbl file; on failure the current layout stays.
    virtual BOOL LoadLayout(const char* path);
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CTypingAspect* aspect);
    virtual void LayoutKeys();

    void SetNumericPad(BOOL numericPad);
    // The key images (three bands: up, lit or hinted, disabled) and the geometry that goes with
    // them; a bitmap too small for the geometry is refused and nothing changes. NULL: drawn keys.
    BOOL SetKeyBitmap(HBITMAP bitmap, int w, int h, int gx, int gy, int insetX, int insetY);
    void SetColors(COLORREF normal, COLORREF disabled, COLORREF active, COLORREF error, COLORREF background);
    void SetCaptionFonts(int smallSize, const char* smallFace, int smallWeight,
                         int largeSize, const char* largeFace, int largeWeight);
    void SetAdvancedView(BOOL advanced);
    // Keeps at most 256 bytes, without the bytes no key of the current block gives; the length kept.
    int SetHintText(const char* bytes, int length);
    void ClearHintMarks();
    KeyRecord* FindKeyByChar(BYTE ch, BOOL* needShift, BOOL* needAltGr, BOOL* needShiftAltGr,
                             int* index, BOOL numericPad);
    KeyRecord* FindKeyByCode(BYTE vk, int* index, BOOL numericPad);
    // Reads the modifier and lock keys from the state array (NULL: GetKeyboardState); TRUE when
    // a key changed.
    BOOL UpdateLockStates(const BYTE* state);
    // Draws the keys marked for redrawing into the back buffer and invalidates what they cover.
    void Redraw();

    const KeyLayout& Layout() const { return m_layout; }
    KeyRecord* MainBlock() { return m_layout.MainBlock(); }
    KeyRecord* NumericPad() { return m_layout.NumericPad(); }
    BOOL IsNumericPad() const { return m_bNumericPad; }
    int CurrentKeyCount() const { return m_nCurrentKeys; }
    const char* HintText() const { return m_szHint; }
    int HintLength() const { return m_nHintLength; }
    const KeyMetrics& Metrics() const { return m_metrics; }
    HBITMAP KeyBitmap() const { return m_hKeyBitmap; }
    const RECT& MainKeyRect(int i) const { return m_keyRects[i]; }
    BOOL HasAltGr() const { return m_bHasAltGr; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void HighlightNextKey();
    void AdvanceHint();
    void FilterHintText();
    void MarkAllDirty();
    void MarkDirty(const KeyRecord* key);
    // A key drawn into the back buffer: its place is invalidated by the next Redraw or paint.
    void NoteDrawn(const RECT& rc) { m_drawnRects.push_back(rc); }
    void InvalidateDrawn();
    void RecomputeAltGrFlags();
    KeyRecord* CurrentBlock() { return m_bNumericPad ? m_layout.NumericPad() : m_layout.MainBlock(); }
    int RecordIndex(const KeyRecord* key) const { return static_cast<int>(key - m_layout.Keys); }
    bool AltGrDown() const;
    void RebuildPens();
    void RebuildBackBuffer(int width, int height);
    void DrawCaption(CDC& dc, const KeyRecord& key, const RECT& caption);
    POINT BitmapSource(const KeyRecord& key, bool hinted) const;

    CBitmap m_backBuffer;
    CDC m_backDC;
    HGDIOBJ m_oldBackBitmap = nullptr;
    SIZE m_backSize{0, 0};
    CFont m_fontLarge, m_fontSmall;
    int m_nLargeSize = 95, m_nSmallSize = 90;
    HBITMAP m_hKeyBitmap = nullptr;     // not owned
    CMaskedImage m_keyImage;            // what the keys are drawn from: a copy of it
    BITMAP m_keyBitmapInfo{};
    BOOL m_bHasKeyBitmap = FALSE;
    KeyMetrics m_metrics;
    CTypingAspect* m_pAspect = nullptr;
    BOOL m_bNumericPad = FALSE;
    char m_szHint[257] = "";
    int m_nHintLength = 0;
    KeyLayout m_layout{};
    BOOL m_bHasAltGr = FALSE, m_bHasShiftAltGr = FALSE;
    int m_nCurrentKeys = 0;
    RECT m_keyRects[KEY_MAIN_SLOTS]{};
    COLORREF m_crBackground = 0x808080, m_crNormal = 0x000000, m_crDisabled = 0xC0C0C0,
             m_crActive = 0x000080, m_crError = 0x0000FF;
    CPen m_penNormal, m_penActive, m_penDisabled, m_penError;
    CBrush m_brushUp, m_brushLit, m_brushDisabled;
    BOOL m_bAdvancedView = TRUE;
    BYTE m_bCapsLock = 0, m_bNumLock = 0, m_bLShift = 0, m_bRShift = 0, m_bLAlt = 0, m_bRAlt = 0,
         m_bLCtrl = 0, m_bRCtrl = 0;
    int m_nMarginLeft = 0, m_nMarginTop = 0, m_nMarginRight = 0, m_nMarginBottom = 0;
    int m_nClean[KEY_ALL_RECORDS];      // -1 drawn and unchanged, 0 must be redrawn
    std::vector<RECT> m_drawnRects;     // keys drawn since the window was last invalidated
    BOOL m_bAllDrawn = TRUE;            // every key was marked: the whole window is invalidated
};

// Makes a caption font of the keyboard (tenths of a point, 96-dpi pixel sizes).
BOOL CreateKeyboardFont(CFont& font, int tenths, const char* face, int weight);

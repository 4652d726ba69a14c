// CImeKeyboardWnd: the desk's on-screen keyboard. To its base it adds input-method key caps from
// .ikbl layouts (Wubi radicals on a grid of its own, or over the user's own keyboard), the skin's
// key geometry, bitmaps, colours and fonts, a background taken from the desk's own picture so that
// it blends in, and two services for the desk: the key of the next character (for the finger hint)
// and the expansion of key references in lesson texts.
#pragma once
#include "ImeLayout.h"
#include "KeyboardWnd.h"

class CTypingAspect;

class CImeKeyboardWnd : public CKeyboardWnd {
public:
    CImeKeyboardWnd();
    ~CImeKeyboardWnd() override;

    BOOL CreateKeyboard(DWORD style, const RECT& rect, CWnd* parent, UINT id, CWnd* ownerPanel);
    // The desk's picture and the desk window: the keyboard's background is the picture under it.
    void SetOwner(CDC* background, CWnd* desk);
    void SetSkin(CTypingAspect* aspect);
    void SetDocked(BOOL docked) { m_bDocked = docked; }

    // An .ikbl path (the last five characters, in any case) is an input-method layout, any other
    // path a .kbl.
    BOOL LoadLayout(const char* path) override;
    void BuildDefaultLayout() override;
    void ApplySkinGeometry(BOOL keyCaps);
    // After the skin object has made its look anew (and deleted the old bitmaps): the skin's key
    // bitmaps, geometry, colours and fonts taken again, the background taken again from the
    // desk's picture, every key drawn anew on the next redraw.
    void ReapplySkin();
    void GetNeededSize(SIZE* size) override;
    void GetDeskSize(SIZE* size) { GetNeededSize(size); }
    BOOL OnKeyMessage(const MSG* msg) override;
    // The key of the first hint character, or NULL (no hint, no owner panel, no such key).
    KeyRecord* GetNextHintKey();
    // The whole back buffer becomes the background again; keys are drawn on the next redraw.
    void RedrawFloating();
    BOOL ExpandKeyRefs(const char* text, CString& out, BOOL numericPad) const;

    BOOL HasKeyCaps() const { return m_bKeyCaps; }
    BOOL IsStandardLayout() const { return m_bStandard; }
    BOOL HasDigitRow() const { return m_bDigits; }
    int GridRows() const { return m_nRows; }
    int CapCount() const { return m_nCaps; }
    const ImeKeyCap* Caps() const { return m_pCaps; }
    const CString& CapFontName() const { return m_strFontName; }
    HBITMAP ImeKeyBitmap() const { return m_hImeKeyBitmap; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void FillKeyBackground(CDC& dc, int x, int y, int width, int height) override;
    void DrawKeys(CDC& dc, int x, int y) override;
    int DrawKey(CDC& dc, CDC& memDC, int x, int y, KeyRecord& key, int index) override;
    void LayoutKeys() override;

private:
    BOOL LoadImeLayout(const char* path);
    // The user's own keyboard for a standard layout; the built-in one when it cannot be read.
    void LoadUserKeyboard();
    void DrawImeKeyCap(CDC& dc, CDC& memDC, const RECT& rc, KeyRecord& key, int index);
    bool OwnGrid() const { return m_bKeyCaps && !m_bStandard; }

    BOOL m_bDocked = FALSE;
    BOOL m_bKeyCaps = FALSE;
    CTypingAspect* m_pSkin = nullptr;
    CWnd* m_pOwnerPanel = nullptr;
    CFont m_fontStress;
    ImeKeyCap* m_pCaps = nullptr;
    CString m_strFontName;
    BOOL m_bStress = TRUE, m_bDigits = FALSE, m_bStandard = FALSE;
    int m_nRows = 3, m_nCaps = 0;
    CFont m_fontCap;
    COLORREF m_crCapUp = 0;
    int m_nSmallFontSize = 0, m_nSmallFontBold = 0;
    COLORREF m_crStress = 0x0000FF;
    CDC* m_pBackground = nullptr;
    CWnd* m_pDesk = nullptr;
    HBITMAP m_hImeKeyBitmap = nullptr;     // the skin's
    CMaskedImage m_imeKeyImage;            // the caps are drawn from this copy of it
    COLORREF m_crKeyChar = 0xFFFFFF;
};

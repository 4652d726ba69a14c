/*
 * Shows the keyboard in one of three modes, set by m_bKeyCaps and m_bStandard: a plain layout, a
 * plain layout with a cap character added to its keys, or a grid of caps alone. Loading a layout
 * sets the mode, fills the cap array and takes sizes, colours and fonts from the skin, from which
 * key rectangles and drawing follow. Outside the grid, layout, size and drawing go to the base
 * class. Skin, desk and background are borrowed pointers, and the skin has to be set before the
 * window is created to be applied during creation.
 */
#include "ImeKeyboardWnd.h"
#include "KeyRefs.h"
#include "../../app/DrawHelpers.h"
#include "../../app/AppServices.h"
#include "../../skin/TypingAspect.h"
#include <cstring>

CImeKeyboardWnd::CImeKeyboardWnd()
{
    m_nMarginRight = 2;
    m_pCaps = new ImeKeyCap[IME_CAP_SLOTS];
    // A zeroed cap has an empty text, which drawing and FindStandardCap both take as no cap.
    memset(m_pCaps, 0, sizeof(ImeKeyCap) * IME_CAP_SLOTS);
}

CImeKeyboardWnd::~CImeKeyboardWnd() { delete[] m_pCaps; }

BOOL CImeKeyboardWnd::CreateKeyboard(DWORD style, const RECT& rect, CWnd* parent, UINT id, CWnd* ownerPanel)
{
    m_pOwnerPanel = ownerPanel;
    // WM_CREATE arrives inside this call and applies the skin, so m_pSkin is read before Create
    // returns.
    return Create(style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id, m_pSkin);
}

void CImeKeyboardWnd::SetOwner(CDC* background, CWnd* desk)
{
    // Both are used at every background fill, so they must stay valid while the keyboard draws.
    m_pBackground = background;
    m_pDesk = desk;
}

void CImeKeyboardWnd::SetSkin(CTypingAspect* aspect)
{
    // Only the pointers change here; bitmaps, colours and fonts follow with ApplySkinGeometry or
    // ReapplySkin.
    m_pSkin = aspect;
    m_pAspect = aspect;
}

// ---- layouts ---------------------------------------------------------------------------------

BOOL CImeKeyboardWnd::LoadLayout(const char* path)
{
    if (!path) return FALSE;
    const size_t length = strlen(path);
    if (length > 5 && lstrcmpiA(path + length - 5, ".ikbl") == 0) return LoadImeLayout(path);
    const bool wasGrid = OwnGrid();
    if (!CKeyboardWnd::LoadLayout(path)) return FALSE;
    // Reached only once the base has accepted the file, so a refused one leaves the mode
    // unchanged. The old caps may stay in the array, because OwnGrid() and DrawKey test this flag
    // before using them.
    m_bKeyCaps = FALSE;
    if (wasGrid) m_metrics = KeyMetrics();     // the grid's key size is not a keyboard's
    ApplySkinGeometry(FALSE);
    return TRUE;
}

void CImeKeyboardWnd::BuildDefaultLayout()
{
    const bool wasGrid = OwnGrid();
    // Cleared before the base builds, so that a LayoutKeys call made from there already takes the
    // keyboard branch.
    m_bKeyCaps = FALSE;
    if (wasGrid) m_metrics = KeyMetrics();
    CKeyboardWnd::BuildDefaultLayout();
    ApplySkinGeometry(FALSE);
}

void CImeKeyboardWnd::LoadUserKeyboard()
{
    BOOL loaded = FALSE;
    if (CWinApp::GetApp()) {
        CAppServices& app = GetAppServices();
        if (app.m_pUser && app.m_pUser->Keyboard_LayoutFile[0]) {
            CString path;
            // The precision stops reading at the end of the field, even when the name fills it
            // without a NUL.
            path.Format("%sKBLayout\\%.*s.kbl", app.m_szAppFolder, static_cast<int>(sizeof app.m_pUser->Keyboard_LayoutFile),
                        app.m_pUser->Keyboard_LayoutFile);
            // The qualified call avoids this class's override, which would also apply the skin;
            // LoadImeLayout does that itself, after the caps are read.
            loaded = CKeyboardWnd::LoadLayout(path);
        }
    }
    // Whatever layout was shown before (an own grid, perhaps) must not carry the caps.
    if (!loaded) CKeyboardWnd::BuildDefaultLayout();
}

BOOL CImeKeyboardWnd::LoadImeLayout(const char* path)
{
    // Refusal comes before any member is changed, so the current layout stays in use.
    if (!m_pCaps || !IsImeLayoutFile(path)) return FALSE;
    ImeLayoutInfo info;
    ReadImeLayoutInfo(path, info);
    // Must be taken before m_bStandard is overwritten, since OwnGrid() depends on it.
    const bool wasGrid = OwnGrid();
    m_strFontName = info.FontName;
    m_bStress = info.StressCapital ? TRUE : FALSE;
    m_bDigits = info.ContainNumericKey ? TRUE : FALSE;
    m_bStandard = info.StandardLayout ? TRUE : FALSE;
    m_nSmallFontSize = info.SmallFontSize;
    m_nSmallFontBold = info.SmallFontBold;
    // A layout may fill fewer slots than the one before (45 standard, 36 or 26 on a grid), so
    // leftovers are wiped.
    memset(m_pCaps, 0, sizeof(ImeKeyCap) * IME_CAP_SLOTS);

    int keys = 0;
    if (m_bStandard) {
        m_bKeyCaps = FALSE;
        if (wasGrid) m_metrics = KeyMetrics();
        LoadUserKeyboard();
        // Here the caps are matched to keys by character, so their count need not equal the number
        // of keys.
        m_nCaps = IME_STANDARD_CAPS;
        ReadImeCaps(path, StandardCapChars(), m_nCaps, m_pCaps);
        keys = MainBlockKeyCount(m_layout.Header);
        m_nRows = KEY_ROWS;
    } else {
        keys = BuildOwnGrid(m_layout, m_bDigits);
        // On a grid cap i belongs to key i, as both follow the order of OwnGridChars.
        m_nCaps = keys;
        ReadImeCaps(path, OwnGridChars(m_bDigits), keys, m_pCaps);
        m_nRows = m_bDigits ? 4 : 3;
        // The rebuilt records carry no hint mark, so the hint text of the previous layout is
        // dropped too.
        m_nHintLength = 0;
        m_szHint[0] = '\0';
        RecomputeAltGrFlags();
    }
    m_nCurrentKeys = m_bNumericPad ? KEY_PAD_KEYS : keys;
    // Set before the two calls below, because the grid's placement is chosen through OwnGrid().
    m_bKeyCaps = TRUE;
    ApplySkinGeometry(TRUE);
    // Needed even after ApplySkinGeometry, which returns without placing keys when there is no
    // skin or no bitmap.
    LayoutKeys();
    return TRUE;
}

void CImeKeyboardWnd::ApplySkinGeometry(BOOL keyCaps)
{
    CTypingAspect* a = m_pSkin;
    if (!a) return;
    // A standard layout keeps the ordinary key bitmap and metrics; only the small cap font and its
    // colour are added.
    if (!keyCaps || m_bStandard) {
        BITMAP bm{};
        HBITMAP keyBitmap = a->GetKeyButtonBitmap(&bm);
        if (!keyBitmap) return;
        SetKeyBitmap(keyBitmap, a->m_nKeyWidth, a->m_nKeyHeight, a->m_nKeyWidthSpace, a->m_nKeyHeightSpace,
                     a->m_nKeyTextOffsetLeft, a->m_nKeyTextOffsetTop);
        SetColors(a->m_crKeyTextNormal, a->m_crKeyTextDisable, a->m_crKeyTextActive, a->m_crKeyTextError, a->m_crKeyBack);
        SetCaptionFonts(a->m_nSmallFontSize, a->m_szSmallFontName, a->m_nSmallFontWeight, a->m_nLargeFontSize,
                        a->m_szLargeFontName, a->m_nLargeFontWeight);
        if (keyCaps) {
            CreateKeyboardFont(m_fontCap, a->m_nImeSmallFontSize, m_strFontName, FW_NORMAL);
            m_crCapUp = a->m_crImeKeyTextExtra;
        }
        return;
    }
    BITMAP bm{};
    HBITMAP imeBitmap = a->GetImeKeyButtonBitmap(&bm);
    if (!imeBitmap) return;
    m_hImeKeyBitmap = imeBitmap;
    m_imeKeyImage.CopyFrom(imeBitmap, a->m_nScreenBits <= 8 ? a->m_hPalette : nullptr);
    m_metrics.W = bm.bmWidth;
    // The bitmap stacks three key faces: a height of 90 gives keys 30 high, and DrawImeKeyCap
    // picks the face by its band.
    m_metrics.H = bm.bmHeight / 3;
    m_metrics.GX = a->m_nImeWidthSpace;
    m_metrics.GY = a->m_nImeHeightSpace;
    m_metrics.insetX = a->m_nImeTextOffsetLeft;
    m_metrics.insetY = a->m_nImeTextOffsetTop;
    LayoutKeys();
    SetColors(a->m_crImeKeyTextNormal, a->m_crImeKeyTextDisable, a->m_crImeKeyTextActive, a->m_crImeKeyTextError,
              a->m_crImeBack);
    // Zero in the layout file means the skin's value; any other value is kept.
    if (m_nSmallFontSize == 0) m_nSmallFontSize = a->m_nImeSmallFontSize;
    if (m_nSmallFontBold == 0) m_nSmallFontBold = a->m_nImeSmallFontWeight;
    SetCaptionFonts(m_nSmallFontSize, m_strFontName, m_nSmallFontBold, a->m_nImeLargeFontSize, "Arial Black",
                    a->m_nImeLargeFontWeight);
    CreateKeyboardFont(m_fontStress, a->m_nImeSmallFontSize + 40, m_strFontName, 700);
    m_crStress = a->m_crImeStress;
    m_crKeyChar = a->m_crImeKeyChar;
}

void CImeKeyboardWnd::ReapplySkin()
{
    // No key bitmap held may outlive the look it came from, not even one the new look cannot
    // replace; an own grid takes only the input-method one (every way back to a keyboard layout
    // takes the keyboard's again).
    m_hImeKeyBitmap = nullptr;
    SetKeyBitmap(nullptr, 0, 0, 0, 0, 0, 0);
    ApplySkinGeometry(m_bKeyCaps);
    // Comes last so that the keys are marked for drawing even if ApplySkinGeometry gave up early.
    RedrawFloating();
}

void CImeKeyboardWnd::LayoutKeys()
{
    if (!OwnGrid()) {
        CKeyboardWnd::LayoutKeys();
        return;
    }
    const KeyMetrics& m = m_metrics;
    int index = 0;
    const int used = MainBlockKeyCount(m_layout.Header);
    for (int r = 0; r < KEY_ROWS; ++r) {
        for (int k = 0; k < m_layout.Header.RowKeys[r] && index < used; ++k, ++index) {
            // Each row starts half a key further right: with W 40 and GX 2, key 2 of row 1 is at
            // 20 + 84 = 104. Margins are left out here and added when drawing.
            const int x = r * m.W / 2 + k * (m.W + m.GX);
            const int y = r * (m.H + m.GY);
            m_keyRects[index] = RECT{x, y, x + m.W, y + m.H};
        }
    }
    for (int i = index; i < KEY_MAIN_SLOTS; ++i) m_keyRects[i] = RECT{0, 0, 0, 0};
    MarkAllDirty();
}

void CImeKeyboardWnd::GetNeededSize(SIZE* size)
{
    if (!size) return;
    if (!OwnGrid()) {
        CKeyboardWnd::GetNeededSize(size);
        return;
    }
    const KeyMetrics& m = m_metrics;
    // The widest row has ten keys. With digits the second row also has ten and is shifted by half
    // a key: W 40 and GX 2 give 400 + 18 + 20 = 438, exactly its right edge.
    size->cx = 10 * m.W + 9 * m.GX + (m_nRows == 4 ? m.W / 2 : 0) + m_nMarginLeft + m_nMarginRight;
    size->cy = m_nRows * (m.H + m.GY) + m_nMarginTop + m_nMarginBottom;
}

// ---- the desk's services ---------------------------------------------------------------------

BOOL CImeKeyboardWnd::OnKeyMessage(const MSG* msg)
{
    if (!m_hWnd || !IsWindowVisible()) return FALSE;
    return CKeyboardWnd::OnKeyMessage(msg);
}

KeyRecord* CImeKeyboardWnd::GetNextHintKey()
{
    if (m_nHintLength <= 0 || !m_pOwnerPanel) return nullptr;
    // The cast keeps characters from 0x80 up from turning negative where char is signed.
    return FindKeyByChar(static_cast<BYTE>(m_szHint[0]), nullptr, nullptr, nullptr, nullptr, m_bNumericPad);
}

void CImeKeyboardWnd::RedrawFloating()
{
    if (!m_backBuffer.GetSafeHandle()) return;
    FillKeyBackground(m_backDC, 0, 0, m_backSize.cx, m_backSize.cy);
    MarkAllDirty();
}

BOOL CImeKeyboardWnd::ExpandKeyRefs(const char* text, CString& out, BOOL numericPad) const
{
    // The :: is needed because the member of the same name hides the free function.
    return ::ExpandKeyRefs(m_layout, text, out, numericPad);
}

// ---- drawing ---------------------------------------------------------------------------------

void CImeKeyboardWnd::FillKeyBackground(CDC& dc, int x, int y, int width, int height)
{
    if (m_pBackground && m_pBackground->GetSafeHdc() && m_pDesk && m_pDesk->m_hWnd && m_hWnd) {
        RECT rc;
        GetWindowRect(&rc);
        ::MapWindowPoints(HWND_DESKTOP, m_pDesk->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        // Source coordinates are the desk's: with the keyboard at (100, 300), a fill at (10, 20)
        // copies from (110, 320).
        dc.BitBlt(x, y, width, height, *m_pBackground, rc.left + x, rc.top + y, SRCCOPY);
        return;
    }
    dc.FillSolidRect(x, y, width, height, m_crBackground);
}

void CImeKeyboardWnd::DrawKeys(CDC& dc, int x, int y)
{
    HPALETTE oldPal = m_pSkin ? m_pSkin->SelectAspectPalette(dc) : nullptr;
    if (!OwnGrid()) {
        CKeyboardWnd::DrawKeys(dc, x, y);
    } else {
        HighlightNextKey();
        CDC memDC;   // the caps come from their masked copy
        ::SetBkMode(dc, TRANSPARENT);
        const int used = MainBlockKeyCount(m_layout.Header);
        for (int i = 0; i < used && i < KEY_MAIN_SLOTS; ++i) {
            RECT rc = m_keyRects[i];
            ::OffsetRect(&rc, x + m_nMarginLeft, y + m_nMarginTop);
            DrawImeKeyCap(dc, memDC, rc, m_layout.Keys[i], i);
        }
    }
    if (oldPal) ::SelectPalette(dc, oldPal, FALSE);
}

void CImeKeyboardWnd::DrawImeKeyCap(CDC& dc, CDC& memDC, const RECT& keyRect, KeyRecord& key, int index)
{
    // -1 marks a key already drawn; it is skipped until it is marked dirty again.
    if (m_nClean[index] == -1) return;
    m_nClean[index] = -1;
    const KeyMetrics& m = m_metrics;
    const bool hinted = IsHinted(key);
    const bool pressed = key.State == KEYSTATE_DOWN || key.State == KEYSTATE_WRONG;
    const COLORREF colour = hinted ? m_crActive
                          : key.State == KEYSTATE_UP ? m_crNormal
                          : key.State == KEYSTATE_DISABLED ? m_crDisabled : m_crActive;
    // A hint or a press wins over the disabled face, and right and wrong presses look the same.
    const int band = (hinted || pressed) ? 1 : key.State == KEYSTATE_DISABLED ? 2 : 0;
    // With GY 6 a pressed key sinks by 5, so its face still ends inside the gap below.
    const int drop = pressed ? m.GY - 1 : 0;

    FillKeyBackground(dc, keyRect.left, keyRect.top, m.W + m.GX, pressed ? m.H : m.H + m.GY);
    NoteDrawn(RECT{keyRect.left, keyRect.top, keyRect.left + m.W + m.GX, keyRect.top + m.H + m.GY});
    RECT face = keyRect;
    ::OffsetRect(&face, 0, drop);
    if (m_hImeKeyBitmap) m_imeKeyImage.Draw(dc, face.left, face.top, m.W, m.H, 0, band * m.H);
    RECT caption = face;
    ::InflateRect(&caption, -m.insetX, -m.insetY);
    ::SetBkMode(dc, TRANSPARENT);

    char keyChar[2] = {static_cast<char>(key.Shifted), 0};
    HGDIOBJ oldFont = dc.SelectObject(m_fontLarge);
    dc.SetTextColor(m_crKeyChar);
    RECT rc = caption;
    dc.DrawText(keyChar, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    const ImeKeyCap* cap = index < m_nCaps ? &m_pCaps[index] : nullptr;
    if (cap && cap->Text[0]) {
        char lines[3][9], stressed[3];
        SplitCapText(cap->Text, m_bStress, lines, stressed);
        dc.SelectObject(m_fontSmall);
        dc.SetTextColor(colour);
        const int third = (caption.bottom - caption.top) / 3;
        const UINT formats[3] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
        for (int line = 0; line < 3; ++line) {
            RECT part = {caption.left, caption.top + line * third, caption.right, caption.top + (line + 1) * third};
            // The last line takes the rounding remainder: a height of 32 gives lines of 10, 10 and
            // 12.
            if (line == 2) part.bottom = caption.bottom;
            dc.DrawText(lines[line], -1, &part, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | formats[line]);
        }
        // SplitCapText has blanked this character in the first line, so it appears only once.
        if (stressed[0]) {
            dc.SelectObject(m_fontStress);
            dc.SetTextColor(m_crStress);
            dc.TextOut(caption.left, caption.top, stressed);
        }
    }
    // A font still selected into a DC can't be deleted properly, so the old one goes back.
    dc.SelectObject(oldFont);
}

int CImeKeyboardWnd::DrawKey(CDC& dc, CDC& memDC, int x, int y, KeyRecord& key, int index)
{
    // Read before the base draws, as drawing can change the mark.
    const bool wasDirty = m_nClean[index] != -1;
    const int advance = CKeyboardWnd::DrawKey(dc, memDC, x, y, key, index);
    if (!wasDirty || !m_bKeyCaps || !m_bStandard) return advance;
    const ImeKeyCap* cap = FindStandardCap(m_pCaps, m_nCaps, key);
    if (!cap) return advance;
    const KeyMetrics& km = m_metrics;
    char first[3] = {cap->Text[0], 0, 0};
    // A double-byte character needs both bytes; half of one would not show the radical.
    if (IsDBCSLeadByte(static_cast<BYTE>(cap->Text[0])) && cap->Text[1]) first[1] = cap->Text[1];
    RECT rc = {x + km.insetX, y + km.insetY, x + km.W - km.insetX, y + km.H - km.insetY};
    const COLORREF colour = IsHinted(key) ? m_crActive
                          : key.State == KEYSTATE_UP ? m_crCapUp
                          : key.State == KEYSTATE_DISABLED ? m_crDisabled : m_crActive;
    HGDIOBJ old = dc.SelectObject(m_fontCap);
    ::SetBkMode(dc, TRANSPARENT);
    dc.SetTextColor(colour);
    dc.DrawText(first, -1, &rc, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
    return advance;
}

LRESULT CImeKeyboardWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        LRESULT result = CKeyboardWnd::WindowProc(msg, wParam, lParam);
        if (result == -1) return -1;
        ApplySkinGeometry(m_bKeyCaps);
        return result;
    }
    case WM_SHOWWINDOW: {
        LRESULT result = CKeyboardWnd::WindowProc(msg, wParam, lParam);
        // OnKeyMessage turns keys away while the window is hidden, so the lock states are
        // refreshed on showing.
        if (wParam) UpdateLockStates(nullptr);
        return result;
    }
    case WM_LBUTTONDOWN:
        // Raised without activation, so the typing focus stays where it is.
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (!m_bDocked) {
            ::ReleaseCapture();
            // Posing as a caption press lets Windows run its own move loop, so an undocked
            // keyboard can be dragged by any point.
            SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        }
        return 0;
    default:
        return CKeyboardWnd::WindowProc(msg, wParam, lParam);
    }
}

/*
 * Draws an on-screen keyboard or numeric pad from a key layout, marks the key a lesson wants next
 * and judges real keystrokes against the hint text. A key message updates the modifier flags, is
 * turned into a character, finds its key record and, if a hint is waiting, either advances the
 * hint or marks the key wrong and tells the parent. Drawing goes through a back buffer: state
 * changes mark keys dirty, DrawKeys paints the dirty ones there, and InvalidateDrawn passes their
 * areas to WM_PAINT for copying. The layout must be in place before the hint text, which is
 * filtered against it, and the key metrics must be set before LayoutKeys.
 */
#include "KeyboardWnd.h"
#include "../../app/DrawHelpers.h"
#include "../../skin/PointFont.h"
#include "../../skin/TypingAspect.h"
#include <cstring>

// Keys in each row of the pad, 17 in all. Main block rows come from the layout header instead.
const int kNumericPadRows[KEY_ROWS] = {4, 4, 3, 4, 2};

namespace {
// The skin's palette on screens that need one.
HPALETTE KeyboardPalette(const CTypingAspect* aspect)
{
    return aspect && aspect->m_nScreenBits <= 8 ? aspect->m_hPalette : nullptr;
}

const char kKeyboardClass[] = "KeyloomKeyboard";

bool IsTwoRowEnter(DWORD code) { return code == KEYWIDTH_ENTER_TALL || code == KEYWIDTH_ENTER_NARROW; }
}

// ---- geometry --------------------------------------------------------------------------------

int KeyWidthPixels(DWORD code, const KeyMetrics& m)
{
    // The named codes are shapes, not widths, so they must be caught before the formula treats the
    // code as a number.
    switch (code) {
    case KEYWIDTH_ENTER_TALL: return 2 * m.W + m.GX;
    case KEYWIDTH_ENTER_NARROW: return 3 * m.W / 2 + m.GX / 2;
    case KEYWIDTH_PAD_TALL: return m.W;
    default: {
        int c = static_cast<int>(code);
        // The code counts half keys and takes in the gaps a wide key spans. With W 40 and GX 4,
        // code 2 gives 40, code 3 gives 2 + 60 = 62, and code 4 gives 4 + 80 = 84, exactly two
        // single keys and the gap between them.
        return ((c - 2) * m.GX) / 2 + (c * m.W) / 2;
    }
    }
}

// For a two-row Enter the result is the box around the whole L shape, including the corner that
// KeyCutAwayRect takes out again.
RECT KeyDrawRect(DWORD code, int x, int y, const KeyMetrics& m)
{
    int w = KeyWidthPixels(code, m);
    int h = m.H;
    if (IsTwoRowEnter(code) || code == KEYWIDTH_PAD_TALL) h = 2 * m.H + m.GY;
    // The tall Enter's box starts left of its place in the row, because its lower row is wider
    // than its upper one. With W 40 and GX 4 it moves 22 pixels left, under the key before it.
    if (code == KEYWIDTH_ENTER_TALL) x -= m.W / 2 + m.GX / 2;
    return RECT{x, y, x + w, y + h};
}

// The corner of a two-row Enter's box that belongs to a neighbouring key: upper left for the tall
// shape, lower left for the narrow one. DrawKey clips it out so that filling the box does not wipe
// the neighbour. Other codes give an empty rectangle.
RECT KeyCutAwayRect(DWORD code, const RECT& r, const KeyMetrics& m)
{
    if (code == KEYWIDTH_ENTER_TALL) return RECT{r.left, r.top, r.left + m.W / 2 + 1, r.top + m.H + m.GY};
    if (code == KEYWIDTH_ENTER_NARROW) return RECT{r.left, r.top + m.H + m.GY, r.left + m.W / 2 + 1, r.bottom};
    return RECT{0, 0, 0, 0};
}

SIZE MinimumKeyBitmapSize(const KeyMetrics& m)
{
    // With W and H 40 and GX and GY 4 this asks for 100 + 6 + 60 + 120 + 2 + 4 = 292 by 164
    // pixels. SetKeyBitmap refuses a smaller bitmap.
    return SIZE{5 * m.W / 2 + 3 * m.GX / 2 + 3 * m.W / 2 + 3 * m.W + m.GX / 2 + m.GX, 4 * m.H + m.GY};
}

// The font is built in a local object first, so a failure to create it leaves the caller's font as
// it was.
BOOL CreateKeyboardFont(CFont& font, int tenths, const char* face, int weight)
{
    CPointFont made;
    LOGFONTA lf = CPointFont::MakePointLogFont(tenths, face, weight >= 700);
    // The helper takes just a bold flag, so the exact weight is written over its choice.
    lf.lfWeight = weight;
    if (!made.CreatePointFontIndirect(&lf, TRUE, nullptr)) return FALSE;
    // Detach gives up the handle, otherwise the local object would delete the font on return.
    return font.Attach(made.Detach());
}

// ---- construction ----------------------------------------------------------------------------

CKeyboardWnd::CKeyboardWnd()
{
    // An entry of 0 means the key must be drawn; DrawKey sets it to -1 once the key is in the back
    // buffer.
    for (int& c : m_nClean) c = 0;
    m_brushUp.CreateSolidBrush(RGB(255, 255, 255));
    m_brushLit.CreateSolidBrush(0x808080);
    m_brushDisabled.CreateSolidBrush(0xF6F6F6);
    RebuildPens();
    int dpiY = 96;
    if (HDC screen = ::GetDC(nullptr)) {
        dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    // The font sizes below divide by this, so it must not be zero.
    if (dpiY <= 0) dpiY = 96;
    CreateKeyboardFont(m_fontLarge, m_nLargeSize * m_nLargeSize / dpiY, "Tahoma", 700);
    CreateKeyboardFont(m_fontSmall, m_nSmallSize * m_nSmallSize / dpiY, "Tahoma", 700);
    // The layout comes before SetNumericPad, which counts the main block's keys from the layout
    // header.
    BuildDefaultLayout();
    SetNumericPad(FALSE);
}

CKeyboardWnd::~CKeyboardWnd()
{
    // GDI does not delete a bitmap that is still selected into a DC, so the original one goes back
    // before the members are destroyed.
    if (m_backDC.GetSafeHdc() && m_oldBackBitmap) m_backDC.SelectObject(m_oldBackBitmap);
}

BOOL CKeyboardWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CTypingAspect* aspect)
{
    RegisterWindowClass(kKeyboardClass, CS_OWNDC);
    m_pAspect = aspect;
    // WS_CHILD is added whatever style the caller passes, so a parent is needed. For a child
    // window the menu argument carries the control id.
    return CreateEx(0, kKeyboardClass, "", style | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

// ---- layout ----------------------------------------------------------------------------------

void CKeyboardWnd::RecomputeAltGrFlags()
{
    // DrawCaption uses these flags in the advanced view. Without them, holding AltGr on a layout
    // that has no AltGr characters would blank the character keys instead of leaving their usual
    // captions.
    m_bHasAltGr = m_bHasShiftAltGr = FALSE;
    for (int i = 0; i < KEY_MAIN_SLOTS; ++i) {
        if (m_layout.Keys[i].AltGr) m_bHasAltGr = TRUE;
        if (m_layout.Keys[i].ShiftAltGr) m_bHasShiftAltGr = TRUE;
    }
}

void CKeyboardWnd::BuildDefaultLayout()
{
    BuildUsLayout(m_layout);
    // The old hint text was filtered against the old layout and may name characters the new one
    // lacks, so it is dropped.
    m_nHintLength = 0;
    m_szHint[0] = '\0';
    RecomputeAltGrFlags();
    m_nCurrentKeys = m_bNumericPad ? KEY_PAD_KEYS : MainBlockKeyCount(m_layout.Header);
    LayoutKeys();
}

BOOL CKeyboardWnd::LoadLayout(const char* path)
{
    // Reading into a local keeps the current layout, hint and key positions untouched when the
    // file cannot be read.
    KeyLayout loaded;
    CKeyLayoutReader reader;
    if (!reader.Read(path, loaded)) return FALSE;
    m_layout = loaded;
    m_nHintLength = 0;
    m_szHint[0] = '\0';
    RecomputeAltGrFlags();
    m_nCurrentKeys = m_bNumericPad ? KEY_PAD_KEYS : MainBlockKeyCount(m_layout.Header);
    LayoutKeys();
    return TRUE;
}

// Places the main block's keys from the row counts and width codes. It must run again after a
// change of layout or metrics. DrawKeys works out its own positions with the same functions, so a
// change of spacing here has to be made there too.
void CKeyboardWnd::LayoutKeys()
{
    int index = 0;
    int used = MainBlockKeyCount(m_layout.Header);
    for (int r = 0; r < KEY_ROWS; ++r) {
        int x = m_nMarginLeft;
        int y = m_nMarginTop + r * (m_metrics.H + m_metrics.GY);
        // The second test stops at the number of main block keys even if the header's row counts
        // add up to more.
        for (int k = 0; k < m_layout.Header.RowKeys[r] && index < used; ++k, ++index) {
            DWORD code = m_layout.Keys[index].WidthCode;
            m_keyRects[index] = KeyDrawRect(code, x, y, m_metrics);
            x += KeyWidthPixels(code, m_metrics) + m_metrics.GX;
        }
    }
    // Slots without a key get an empty rectangle, so no position from an earlier, larger layout
    // stays behind.
    for (int i = index; i < KEY_MAIN_SLOTS; ++i) m_keyRects[i] = RECT{0, 0, 0, 0};
    MarkAllDirty();
}

void CKeyboardWnd::SetNumericPad(BOOL numericPad)
{
    m_bNumericPad = numericPad ? TRUE : FALSE;
    m_nCurrentKeys = m_bNumericPad ? KEY_PAD_KEYS : MainBlockKeyCount(m_layout.Header);
    // The two blocks cover different areas, and DrawKeys repaints just the places of its own keys.
    // Without this fill, parts of the other block would stay visible.
    if (m_backDC.GetSafeHdc()) m_backDC.FillSolidRect(0, 0, m_backSize.cx, m_backSize.cy, m_crBackground);
    LayoutKeys();
}

void CKeyboardWnd::GetNeededSize(SIZE* size)
{
    if (!size) return;
    const KeyMetrics& m = m_metrics;
    // The main block is taken as 15 single keys wide, the pad as 4. With W 40 and GX 4 that is 600
    // + 56 = 656 or 160 + 12 = 172 pixels before the margins.
    size->cx = m_bNumericPad ? 4 * m.W + 3 * m.GX : 15 * m.W + 14 * m.GX;
    size->cy = 5 * (m.H + m.GY);
    size->cx += m_nMarginLeft + m_nMarginRight;
    size->cy += m_nMarginTop + m_nMarginBottom;
}

BOOL CKeyboardWnd::SetKeyBitmap(HBITMAP bitmap, int w, int h, int gx, int gy, int insetX, int insetY)
{
    // A null bitmap goes back to drawn keys. The metrics of the last bitmap stay in force, so the
    // keys do not move.
    if (!bitmap) {
        m_hKeyBitmap = nullptr;
        m_keyImage.Release();
        m_bHasKeyBitmap = FALSE;
        MarkAllDirty();
        return TRUE;
    }
    BITMAP info{};
    if (!::GetObjectA(bitmap, sizeof info, &info)) return FALSE;
    KeyMetrics wanted;
    wanted.W = w; wanted.H = h; wanted.GX = gx; wanted.GY = gy; wanted.insetX = insetX; wanted.insetY = insetY;
    SIZE need = MinimumKeyBitmapSize(wanted);
    // Checked before anything is replaced: a refused bitmap leaves the keyboard as it was.
    if (w <= 0 || h <= 0 || info.bmWidth < need.cx || info.bmHeight < need.cy) return FALSE;
    m_hKeyBitmap = bitmap;
    m_keyBitmapInfo = info;
    // Keystrokes draw keys from a masked copy made once.
    m_keyImage.CopyFrom(bitmap, KeyboardPalette(m_pAspect));
    m_bHasKeyBitmap = TRUE;
    m_metrics = wanted;
    // Key positions depend on the metrics, so they are recomputed after the metrics are replaced;
    // this also marks the keys for redrawing with the new images.
    LayoutKeys();
    return TRUE;
}

void CKeyboardWnd::RebuildPens()
{
    m_penNormal.CreatePen(PS_SOLID, 1, m_crNormal);
    m_penActive.CreatePen(PS_SOLID, 1, m_crActive);
    m_penDisabled.CreatePen(PS_SOLID, 1, m_crDisabled);
    m_penError.CreatePen(PS_SOLID, 2, m_crError);
}

void CKeyboardWnd::SetColors(COLORREF normal, COLORREF disabled, COLORREF active, COLORREF error, COLORREF background)
{
    m_crNormal = normal;
    m_crDisabled = disabled;
    m_crActive = active;
    m_crError = error;
    m_crBackground = background;
    // A pen keeps the colour it was made with, so pens are rebuilt. Captions and key backgrounds
    // read the colour members while drawing and need nothing more.
    RebuildPens();
    MarkAllDirty();
}

void CKeyboardWnd::SetCaptionFonts(int smallSize, const char* smallFace, int smallWeight,
                                   int largeSize, const char* largeFace, int largeWeight)
{
    // The size is stored only together with its font, because DrawCaption places the right and
    // bottom captions from m_nSmallSize and would misplace them if the two disagreed.
    if (CreateKeyboardFont(m_fontSmall, smallSize, smallFace, smallWeight)) m_nSmallSize = smallSize;
    if (CreateKeyboardFont(m_fontLarge, largeSize, largeFace, largeWeight)) m_nLargeSize = largeSize;
    MarkAllDirty();
}

void CKeyboardWnd::SetAdvancedView(BOOL advanced)
{
    m_bAdvancedView = advanced ? TRUE : FALSE;
    MarkAllDirty();
}

// Besides making the next DrawKeys paint the keys of the block on show, this makes the next
// InvalidateDrawn cover the whole window instead of single key areas.
void CKeyboardWnd::MarkAllDirty()
{
    for (int& c : m_nClean) c = 0;
    m_bAllDrawn = TRUE;
}

// Hands the areas drawn since the last call to Windows, which answers with WM_PAINT. The record is
// cleared even without a window, so it cannot pile up.
void CKeyboardWnd::InvalidateDrawn()
{
    if (m_hWnd) {
        if (m_bAllDrawn) ::InvalidateRect(m_hWnd, nullptr, FALSE);
        else
            for (const RECT& rc : m_drawnRects) ::InvalidateRect(m_hWnd, &rc, FALSE);
    }
    m_drawnRects.clear();
    m_bAllDrawn = FALSE;
}

void CKeyboardWnd::MarkDirty(const KeyRecord* key)
{
    // RecordIndex is also what DrawKeys passes to DrawKey, so the mark lands on the entry tested
    // there. Null is accepted, so a failed lookup can be passed on.
    if (key) m_nClean[RecordIndex(key)] = 0;
}

// ---- lookups and hints -----------------------------------------------------------------------

KeyRecord* CKeyboardWnd::FindKeyByChar(BYTE ch, BOOL* needShift, BOOL* needAltGr, BOOL* needShiftAltGr,
                                       int* index, BOOL numericPad)
{
    // The flags are cleared before the search, so they are FALSE when nothing is found. The index
    // is written only on success.
    if (needShift) *needShift = FALSE;
    if (needAltGr) *needAltGr = FALSE;
    if (needShiftAltGr) *needShiftAltGr = FALSE;
    if (ch == 0) return nullptr;    // a 0 byte would match every empty slot
    KeyRecord* found = nullptr;
    if (numericPad) {
        for (int i = 0; i < KEY_PAD_KEYS && !found; ++i)
            if (m_layout.NumericPad()[i].Normal == ch) found = &m_layout.NumericPad()[i];
    } else {
        int used = MainBlockKeyCount(m_layout.Header);
        for (int i = 0; i < used && !found; ++i) {
            KeyRecord& k = m_layout.Keys[i];
            // A modifier's Normal byte is a virtual-key code, not a character, and could match a
            // character by accident.
            if (KeyKind(k) == KEYKIND_MODIFIER) continue;
            // If two keys carry the same character, the first record wins.
            if (k.Normal == ch || k.Shifted == ch || k.AltGr == ch || k.ShiftAltGr == ch) found = &k;
        }
    }
    if (!found) return nullptr;
    bool letter = KeyKind(*found) == KEYKIND_LETTER;
    bool caps = m_bCapsLock != 0;
    // Caps Lock reverses the need for Shift on letter keys alone. With it on, "a" needs Shift and
    // "A" does not, while "!" above 1 still does. Normal is tested first, so a character that is
    // the same on both levels asks for no Shift.
    if (found->Normal == ch) {
        if (needShift) *needShift = (letter && caps) ? TRUE : FALSE;
    } else if (found->Shifted == ch) {
        if (needShift) *needShift = (!caps || !letter) ? TRUE : FALSE;
    } else if (found->AltGr == ch) {
        if (needAltGr) *needAltGr = TRUE;
    } else if (found->ShiftAltGr == ch) {
        if (needShiftAltGr) *needShiftAltGr = TRUE;
    }
    if (index) *index = RecordIndex(found);
    return found;
}

// Finds modifier and lock keys by virtual-key code. Other keys are passed over because their
// Normal byte is a character that may have the same value. Null is an ordinary result: a block may
// lack the key, and callers must test for it.
KeyRecord* CKeyboardWnd::FindKeyByCode(BYTE vk, int* index, BOOL numericPad)
{
    KeyRecord* block = numericPad ? m_layout.NumericPad() : m_layout.MainBlock();
    int count = numericPad ? KEY_PAD_KEYS : MainBlockKeyCount(m_layout.Header);
    for (int i = 0; i < count; ++i) {
        if (KeyKind(block[i]) == KEYKIND_MODIFIER && block[i].Normal == vk) {
            if (index) *index = RecordIndex(&block[i]);
            return &block[i];
        }
    }
    return nullptr;
}

// Drops characters that no key of the current block can type, since the hint could never get past
// them. It compacts in place: kept never runs ahead of i, so no unread byte is overwritten. If the
// second of three characters has no key, two remain and the NUL goes to position 2.
void CKeyboardWnd::FilterHintText()
{
    int kept = 0;
    for (int i = 0; i < m_nHintLength; ++i) {
        BYTE ch = static_cast<BYTE>(m_szHint[i]);
        if (FindKeyByChar(ch, nullptr, nullptr, nullptr, nullptr, m_bNumericPad)) m_szHint[kept++] = m_szHint[i];
    }
    m_nHintLength = kept;
    m_szHint[kept] = '\0';
}

int CKeyboardWnd::SetHintText(const char* bytes, int length)
{
    // The old hint goes first, so a call with null or a length of zero simply clears it.
    ClearHintMarks();
    if (!bytes || length <= 0) return 0;
    // The NUL goes at index 256 for the longest text, so the buffer needs 257 bytes.
    if (length > 256) length = 256;
    memcpy(m_szHint, bytes, length);
    m_szHint[length] = '\0';
    m_nHintLength = length;
    FilterHintText();
    // This is the count after filtering, which can be smaller than the length passed in.
    return m_nHintLength;
}

void CKeyboardWnd::ClearHintMarks()
{
    m_nHintLength = 0;
    m_szHint[0] = '\0';
    // This loop covers all records of the layout, so marks are also removed from the block that is
    // not on show.
    for (KeyRecord& k : m_layout.Keys) {
        if (IsHinted(k)) {
            k.Flags &= ~static_cast<DWORD>(KEYFLAG_HINT);
            MarkDirty(&k);
        }
    }
}

// Marks the key for the first hint character and the modifiers it needs. DrawKeys calls it before
// each drawing, so it must change nothing when the marks are already right.
void CKeyboardWnd::HighlightNextKey()
{
    if (m_nHintLength <= 0) return;
    BOOL shift = FALSE, altGr = FALSE, shiftAltGr = FALSE;
    KeyRecord* key = FindKeyByChar(static_cast<BYTE>(m_szHint[0]), &shift, &altGr, &shiftAltGr, nullptr, m_bNumericPad);
    if (!key) return;
    if (!IsHinted(*key)) {
        key->Flags |= KEYFLAG_HINT;
        MarkDirty(key);
    }
    bool leftKey = IsLeftHandKey(*key);
    // Shift is shown for the opposite hand: a capital on a left-hand key marks the right Shift.
    // Shift with AltGr marks the left Shift and the right Alt. The entries that are false remove
    // stale marks, for example after Caps Lock has changed the need for Shift.
    struct { BYTE vk; bool hint; } modifiers[] = {
        {VK_LSHIFT, (shift && !leftKey) || shiftAltGr},
        {VK_RSHIFT, shift && leftKey},
        {VK_RMENU, altGr || shiftAltGr},
        {VK_LMENU, false}, {VK_LCONTROL, false}, {VK_RCONTROL, false},
    };
    for (auto& m : modifiers) {
        KeyRecord* mod = FindKeyByCode(m.vk, nullptr, m_bNumericPad);
        if (!mod) continue;
        bool was = IsHinted(*mod);
        if (m.hint) mod->Flags |= KEYFLAG_HINT;
        else mod->Flags &= ~static_cast<DWORD>(KEYFLAG_HINT);
        // Marking these keys dirty each time would repaint them at every drawing.
        if (was != m.hint) MarkDirty(mod);
    }
}

void CKeyboardWnd::AdvanceHint()
{
    if (m_nHintLength <= 0) return;
    // The key must be looked up before the text moves, because afterwards position 0 holds the
    // next character.
    KeyRecord* key = FindKeyByChar(static_cast<BYTE>(m_szHint[0]), nullptr, nullptr, nullptr, nullptr, m_bNumericPad);
    memmove(m_szHint, m_szHint + 1, m_nHintLength);   // the NUL moves along
    --m_nHintLength;
    // If the next character is on the same key, as in "ll", HighlightNextKey sets the mark again
    // at the next drawing.
    if (key && IsHinted(*key)) {
        key->Flags &= ~static_cast<DWORD>(KEYFLAG_HINT);
        MarkDirty(key);
    }
    // Whichever Shift or Alt it needed loses its mark; the next hint sets its own.
    for (BYTE vk : {VK_LSHIFT, VK_RSHIFT, VK_RMENU}) {
        KeyRecord* mod = FindKeyByCode(vk, nullptr, m_bNumericPad);
        if (mod && IsHinted(*mod)) {
            mod->Flags &= ~static_cast<DWORD>(KEYFLAG_HINT);
            MarkDirty(mod);
        }
    }
}

// ---- the real keyboard -----------------------------------------------------------------------

bool CKeyboardWnd::AltGrDown() const
{
    // Windows treats Ctrl with Alt as AltGr, so left Alt with either Ctrl counts as well as right
    // Alt.
    return m_bRAlt || (m_bLAlt && (m_bLCtrl || m_bRCtrl));
}

// Reads the modifiers and locks from the given 256-byte key state, or from the thread's own when
// null, and shows them on the matching keys. TRUE means that the look of at least one key changed.
BOOL CKeyboardWnd::UpdateLockStates(const BYTE* stateIn)
{
    BYTE state[256];
    if (stateIn) memcpy(state, stateIn, sizeof state);
    else if (!GetKeyboardState(state)) return FALSE;

    BOOL changed = FALSE;
    auto light = [&](BYTE vk, bool on) {
        KeyRecord* rec = FindKeyByCode(vk, nullptr, m_bNumericPad);
        // The layout may have no such key, and a disabled key keeps its look.
        if (!rec || rec->State == KEYSTATE_DISABLED) return;
        BYTE want = on ? KEYSTATE_DOWN : KEYSTATE_UP;
        if (rec->State != want) { rec->State = want; changed = TRUE; }
    };
    OSVERSIONINFOA vi{};
    vi.dwOSVersionInfoSize = sizeof vi;
    GetVersionExA(&vi);
    // The NT family reports left and right keys apart. Elsewhere only the common codes are read,
    // so both flags of a pair get the same value and the left key alone is lit.
    if (vi.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        m_bLShift = (state[VK_LSHIFT] & 0x80) ? 1 : 0;
        m_bRShift = (state[VK_RSHIFT] & 0x80) ? 1 : 0;
        m_bLAlt = (state[VK_LMENU] & 0x80) ? 1 : 0;
        m_bRAlt = (state[VK_RMENU] & 0x80) ? 1 : 0;
        m_bLCtrl = (state[VK_LCONTROL] & 0x80) ? 1 : 0;
        m_bRCtrl = (state[VK_RCONTROL] & 0x80) ? 1 : 0;
        light(VK_LSHIFT, m_bLShift); light(VK_RSHIFT, m_bRShift);
        light(VK_LMENU, m_bLAlt); light(VK_RMENU, m_bRAlt);
        light(VK_LCONTROL, m_bLCtrl); light(VK_RCONTROL, m_bRCtrl);
    } else {
        m_bLShift = m_bRShift = (state[VK_SHIFT] & 0x80) ? 1 : 0;
        m_bLAlt = m_bRAlt = (state[VK_MENU] & 0x80) ? 1 : 0;
        m_bLCtrl = m_bRCtrl = (state[VK_CONTROL] & 0x80) ? 1 : 0;
        light(VK_LSHIFT, m_bLShift); light(VK_LMENU, m_bLAlt); light(VK_LCONTROL, m_bLCtrl);
    }
    // For lock keys the low bit tells whether the lock is on; the high bit used above tells
    // whether a key is held. The lock keys therefore look pressed while the lock is on, not while
    // the finger is down.
    m_bCapsLock = (state[VK_CAPITAL] & 1) ? 1 : 0;
    m_bNumLock = (state[VK_NUMLOCK] & 1) ? 1 : 0;
    light(VK_CAPITAL, m_bCapsLock);
    light(VK_NUMLOCK, m_bNumLock);
    // In the advanced view captions depend on Shift, AltGr and Caps Lock, so one changed modifier
    // can change the whole keyboard.
    if (changed) MarkAllDirty();
    return changed;
}

// Returns TRUE for a key message even when no key on show matches it, and FALSE for other
// messages.
BOOL CKeyboardWnd::OnKeyMessage(const MSG* msg)
{
    if (!msg) return FALSE;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;

    BOOL locksChanged = UpdateLockStates(nullptr);

    BYTE state[256];
    GetKeyboardState(state);
    WORD chars[2] = {0, 0};
    // Bits 16 to 23 of lParam hold the scan code: 0x001E0001 gives 0x1E.
    UINT scan = (static_cast<UINT>(msg->lParam) >> 16) & 0xFF;
    int n = ToAsciiEx(static_cast<UINT>(msg->wParam), scan, state, chars, 0, GetKeyboardLayout(0));
    // Only a single character counts. A dead key, a key without a character or a pair of
    // characters gives 0, and no key is looked up.
    BYTE ch = n == 1 ? static_cast<BYTE>(chars[0] & 0xFF) : 0;

    KeyRecord* key = ch ? FindKeyByChar(ch, nullptr, nullptr, nullptr, nullptr, m_bNumericPad) : nullptr;
    if (key) MarkDirty(key);

    // Releases and Alt combinations are not judged, nor is a character that the block on show does
    // not have.
    if (m_nHintLength > 0 && key && m == WM_KEYDOWN) {
        WPARAM typed = 0;
        if (ch == static_cast<BYTE>(m_szHint[0])) {
            AdvanceHint();
            typed = 1;
        } else if (key->State != KEYSTATE_DISABLED) {
            key->State = KEYSTATE_WRONG;    // a disabled key keeps its look
        }
        HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
        // The parent gets 1 for a right key and 0 for a wrong one, with the number of characters
        // left. For the hint "ab", typing a sends 1 and 1, then b sends 1 and 0, which ends the
        // text. SendMessage returns only after the parent has handled it, so a new hint set there
        // is already shown by the redraw below.
        if (parent) ::SendMessageA(parent, WM_KEYBOARD_RESULT, typed, m_nHintLength);
    }

    if (key && key->State != KEYSTATE_DISABLED) {
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
            // A wrong key keeps its cross until it is released; otherwise it would turn into a
            // plain pressed key before it was ever drawn.
            if (key->State != KEYSTATE_WRONG) key->State = KEYSTATE_DOWN;
        } else {
            key->State = KEYSTATE_UP;
        }
        Redraw();
        return TRUE;
    }
    if (locksChanged || key) Redraw();
    return TRUE;
}

// ---- drawing ---------------------------------------------------------------------------------

void CKeyboardWnd::FillKeyBackground(CDC& dc, int x, int y, int width, int height)
{
    dc.FillSolidRect(x, y, width, height, m_crBackground);
}

POINT CKeyboardWnd::BitmapSource(const KeyRecord& key, bool hinted) const
{
    const KeyMetrics& m = m_metrics;
    // The bitmap is three bands of equal height: keys at rest, pressed or hinted keys, and
    // disabled keys. A hinted disabled key uses the middle band so that the hint still shows.
    const int bandH = m_keyBitmapInfo.bmHeight / 3;
    const bool up = key.State == KEYSTATE_UP;
    int band = (key.State == KEYSTATE_DISABLED) ? 2 : (hinted || !up) ? 1 : 0;
    if (key.State == KEYSTATE_DISABLED && hinted) band = 1;
    int x = 0, y = 0;
    const bool modifier = KeyKind(key) == KEYKIND_MODIFIER;
    switch (key.WidthCode) {
    case KEYWIDTH_ONE:
        if ((KeyKind(key) == KEYKIND_CHAR && key.Normal == 8 && !hinted) || (modifier && up)) {
            x = 11 * m.W / 2 + 3 * m.GX / 2;
            if (up) y = 2 * m.H;
        }
        break;
    case KEYWIDTH_ONE_HALF:
        if (key.Normal == 9 || modifier || hinted) {
            x = m.W;
        } else {
            x = 9 * m.W / 2 + 3 * m.GX / 2;
            // The resting picture of these keys is kept in the middle band, three key heights
            // down, so the band is set by hand. With bands of 200 and H 40 that is y = 200 + 120 =
            // 320.
            if (up && !hinted) { band = 1; y = 3 * m.H; }
        }
        break;
    case KEYWIDTH_TWO:
        x = 5 * m.W / 2 + m.GX / 2;
        if (m_bNumericPad && up && !hinted) { x = 9 * m.W / 2 + 3 * m.GX / 2; band = 1; y = 2 * m.H; }
        break;
    case KEYWIDTH_TWO_HALF: x = 9 * m.W / 2 + 3 * m.GX / 2; break;
    case KEYWIDTH_SPACE: y = m.H; break;
    case KEYWIDTH_ENTER_TALL: x = 5 * m.W / 2 + m.GX / 2; y = 2 * m.H; break;
    case KEYWIDTH_ENTER_NARROW: x = m.W; y = 2 * m.H; break;
    case KEYWIDTH_PAD_TALL:
        y = 2 * m.H;
        // At rest, a tall pad key other than Enter (13) has a picture of its own further right.
        if (m_bNumericPad && up && !hinted && key.Normal != 13) x = 9 * m.W / 2 + 3 * m.GX / 2;
        break;
    default: break;
    }
    // A hinted space bar with bands of 200 and H 40 is taken from x 0 and y 200 + 40 = 240.
    return POINT{x, band * bandH + y};
}

void CKeyboardWnd::DrawCaption(CDC& dc, const KeyRecord& key, const RECT& caption)
{
    RECT rc = caption;
    const KeyLayoutHeader& h = m_layout.Header;
    auto drawSmallCaption = [&](const char* text, bool twoLines) {
        HGDIOBJ old = dc.SelectObject(m_fontSmall);
        // DT_VCENTER works only with DT_SINGLELINE, so a caption with a line break is drawn from
        // the top instead.
        UINT fmt = DT_LEFT | DT_NOPREFIX | (twoLines && strchr(text, '\n') ? DT_TOP : (DT_VCENTER | DT_SINGLELINE));
        dc.DrawText(text, -1, &rc, fmt);
        dc.SelectObject(old);
    };
    // This test comes first because the Normal byte of these keys is a key code and must not be
    // drawn as a character.
    if (KeyKind(key) == KEYKIND_MODIFIER) {
        int caption = -1;
        switch (key.Normal) {
        case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: caption = CAPTION_SHIFT; break;
        case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: caption = CAPTION_CTRL; break;
        case VK_MENU: case VK_LMENU: caption = CAPTION_LEFT_ALT; break;
        case VK_RMENU: caption = CAPTION_RIGHT_ALT; break;
        case VK_CAPITAL: caption = CAPTION_CAPSLOCK; break;
        case VK_NUMLOCK: caption = CAPTION_NUMLOCK; break;
        default: break;
        }
        if (caption >= 0) drawSmallCaption(h.Captions[caption], caption == CAPTION_NUMLOCK);
        return;
    }
    // Backspace, Tab and Enter are control codes without a useful glyph, so they get the layout's
    // words.
    if (key.Normal == 8 || key.Normal == 9 || key.Normal == 13) {
        int caption = key.Normal == 8 ? CAPTION_BACK : key.Normal == 9 ? CAPTION_TAB : CAPTION_ENTER;
        drawSmallCaption(h.Captions[caption], false);
        return;
    }
    const bool letter = KeyKind(key) == KEYKIND_LETTER;
    const bool caps = m_bCapsLock != 0;
    // The advanced view shows the one character each key would give right now. With Caps Lock on,
    // a letter key shows its capital, and its small letter while Shift is held. If the layout has
    // no characters on the AltGr level asked for, the ordinary ones stay.
    if (m_bAdvancedView && !m_bNumericPad) {
        BYTE ch;
        bool shift = m_bLShift || m_bRShift;
        if (shift) {
            if (AltGrDown() && m_bHasShiftAltGr) ch = (letter && caps) ? key.AltGr : key.ShiftAltGr;
            else ch = (letter && caps) ? key.Normal : key.Shifted;
        } else {
            if (AltGrDown() && m_bHasAltGr) ch = (letter && caps) ? key.ShiftAltGr : key.AltGr;
            else ch = (letter && caps) ? key.Shifted : key.Normal;
        }
        if (!ch) return;
        char text[2] = {static_cast<char>(ch), 0};
        HGDIOBJ old = dc.SelectObject(m_fontLarge);
        dc.TextOut(rc.left, rc.top, text, 1);
        dc.SelectObject(old);
        return;
    }
    if (letter) {
        char text[2] = {static_cast<char>(key.Shifted), 0};
        HGDIOBJ old = dc.SelectObject(m_fontLarge);
        if (key.Shifted) dc.TextOut(rc.left, rc.top, text, 1);
        dc.SelectObject(old);
        return;
    }
    HGDIOBJ old = dc.SelectObject(m_fontSmall);
    // The room for a right or bottom character is estimated from the font size. With size 80 and
    // an inset of 3, the right column starts 8 + 3 = 11 pixels before the edge.
    int rightX = rc.right - (m_nSmallSize / 10 + m_metrics.insetX);
    int bottomY = rc.bottom - (m_nSmallSize / 10 + 2 * m_metrics.insetY);
    auto put = [&](int x, int y, BYTE c) {
        if (!c) return;
        char t[2] = {static_cast<char>(c), 0};
        dc.TextOut(x, y, t, 1);
    };
    // Shifted characters go on top and AltGr ones on the right: a key with 1 and ! shows ! above 1
    // on the left. Empty levels are skipped.
    put(rc.left, rc.top, key.Shifted);
    put(rc.left, bottomY, key.Normal);
    put(rightX, bottomY, key.AltGr);
    put(rightX, rc.top, key.ShiftAltGr);
    dc.SelectObject(old);
}

int CKeyboardWnd::DrawKey(CDC& dc, CDC& memDC, int x, int y, KeyRecord& key, int index)
{
    const KeyMetrics& m = m_metrics;
    const DWORD code = key.WidthCode;
    const int advance = KeyWidthPixels(code, m) + m.GX;
    // A clean key is not painted, but its advance is still returned, or the keys after it in the
    // row would shift left.
    if (m_nClean[index] == -1) return advance;
    m_nClean[index] = -1;

    // Restoring the DC at the end undoes the clipping, pens, brushes and text colours. Without it
    // the corner cut out for Enter would stay closed to later drawing.
    int saved = ::SaveDC(dc);
    const bool hinted = IsHinted(key);
    COLORREF caption = hinted ? m_crActive
                     : key.State == KEYSTATE_UP ? m_crNormal
                     : key.State == KEYSTATE_DISABLED ? m_crDisabled : m_crActive;

    RECT rc = KeyDrawRect(code, x, y, m);
    if (IsTwoRowEnter(code)) {
        RECT cut = KeyCutAwayRect(code, rc, m);
        ::ExcludeClipRect(dc, cut.left, cut.top, cut.right, cut.bottom);
    }
    // The fill takes in the gaps right and below, because a sunken face and its shadow reach into
    // them and must vanish when the key comes up.
    FillKeyBackground(dc, rc.left, rc.top, (rc.right - rc.left) + m.GX, (rc.bottom - rc.top) + m.GY);
    // A drawn key's shadow sits 2 pixels right of and below its face, which sinks when pressed.
    NoteDrawn(RECT{rc.left, rc.top, rc.right + m.GX + 2, rc.bottom + m.GY + 2});

    const bool pressed = key.State == KEYSTATE_DOWN || key.State == KEYSTATE_WRONG;
    // Drawn keys also sink while hinted; key images sink only when down or wrong.
    const bool images = m_bHasKeyBitmap && m_keyImage.IsReady();
    const bool sinks = pressed || (hinted && !images);
    // With GY 4 a pressed face drops 3 pixels, so it stays clear of the row below.
    const int drop = sinks ? m.GY - 1 : 0;
    RECT face = rc;
    ::OffsetRect(&face, 0, drop);

    if (images) {
        POINT src = BitmapSource(key, hinted);
        m_keyImage.Draw(dc, face.left, face.top, face.right - face.left, face.bottom - face.top, src.x, src.y);
    } else {
        HBRUSH brush = m_brushUp;
        HPEN pen = m_penNormal;
        if (key.State == KEYSTATE_DISABLED && !hinted) { brush = m_brushDisabled; pen = m_penDisabled; }
        else if (pressed || hinted) { brush = m_brushLit; pen = m_penActive; }
        RECT body = face;
        int corner = (code == KEYWIDTH_PAD_TALL) ? m.W / 2 : m.H / 2;
        if (IsTwoRowEnter(code)) {
            // The drawn body starts right of the cut-away corner, so it is a plain upright key and
            // not an L shape.
            body.left += (m.W + m.GX) / 2;
            corner = m.W / 2;
        }
        // Wrong and disabled keys are drawn flat, without the shadow.
        if (key.State == KEYSTATE_UP || key.State == KEYSTATE_DOWN) {
            ::SelectObject(dc, ::GetStockObject(LTGRAY_BRUSH));
            ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
            ::RoundRect(dc, body.left + 2, body.top + 2, body.right + 2, body.bottom + 2, corner, corner);
        }
        ::SelectObject(dc, brush);
        ::SelectObject(dc, pen);
        ::RoundRect(dc, body.left, body.top, body.right, body.bottom, corner, corner);
    }

    RECT cap = face;
    // A drawn two-row Enter is one tall key right of the cut; its caption goes on that key.
    if (IsTwoRowEnter(code) && !m_bHasKeyBitmap) cap.left += (m.W + m.GX) / 2;
    ::InflateRect(&cap, -m.insetX, -m.insetY);
    // With a two-row Enter the caption goes in the wider row, the upper one for the narrow shape
    // and the lower one for the tall shape.
    if (code == KEYWIDTH_ENTER_NARROW) cap.bottom -= m.H;
    if (code == KEYWIDTH_ENTER_TALL) cap.top += m.H;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, caption);
    DrawCaption(dc, key, cap);

    if (key.State == KEYSTATE_WRONG) {
        RECT cross = cap;
        ::InflateRect(&cross, -2 * m.insetX, -2 * m.insetY);
        ::SelectObject(dc, m_penError);
        dc.MoveTo(cross.left, cross.top);
        dc.LineTo(cross.right, cross.bottom);
        dc.MoveTo(cross.right, cross.top);
        dc.LineTo(cross.left, cross.bottom);
    }
    ::RestoreDC(dc, saved);
    return advance;
}

void CKeyboardWnd::DrawKeys(CDC& dc, int x, int y)
{
    // This must come before the loop, because it marks dirty the keys whose hint has changed, and
    // the loop skips clean keys.
    HighlightNextKey();
    CDC memDC;   // the key images come from their masked copy
    const KeyMetrics& m = m_metrics;
    KeyRecord* block = CurrentBlock();
    int index = 0;
    for (int r = 0; r < KEY_ROWS; ++r) {
        int rowKeys = m_bNumericPad ? kNumericPadRows[r] : m_layout.Header.RowKeys[r];
        int cx = x + m_nMarginLeft;
        int cy = y + m_nMarginTop + r * (m.H + m.GY);
        for (int k = 0; k < rowKeys && index < m_nCurrentKeys; ++k, ++index) {
            KeyRecord& key = block[index];
            cx += DrawKey(dc, memDC, cx, cy, key, RecordIndex(&key));
        }
    }
}

void CKeyboardWnd::RebuildBackBuffer(int width, int height)
{
    // The old bitmap has to leave the DC before it can be deleted.
    if (m_backDC.GetSafeHdc() && m_oldBackBitmap) m_backDC.SelectObject(m_oldBackBitmap);
    m_oldBackBitmap = nullptr;
    m_backBuffer.DeleteObject();
    m_backSize = SIZE{width, height};
    // A minimized window reports size 0 and is left without a buffer; Redraw and WM_PAINT both
    // test for that.
    if (width <= 0 || height <= 0 || !m_hWnd) return;
    CClientDC screen(m_hWnd);
    if (!screen.GetSafeHdc()) return;
    if (!m_backDC.GetSafeHdc() && !m_backDC.CreateCompatibleDC(screen)) return;
    if (!m_backBuffer.CreateCompatibleBitmap(screen, width, height)) return;
    m_oldBackBitmap = m_backDC.SelectObject(m_backBuffer);
    FillKeyBackground(m_backDC, 0, 0, width, height);
    // The new bitmap holds no keys, so keys already counted as clean must be painted again.
    MarkAllDirty();
}

void CKeyboardWnd::Redraw()
{
    // Nothing is lost without a buffer: the dirty marks stay until one exists.
    if (!m_backBuffer.GetSafeHandle()) return;
    // A keystroke changes a few keys: only their places reach the screen again.
    DrawKeys(m_backDC, 0, 0);
    InvalidateDrawn();
}

LRESULT CKeyboardWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SIZE:
        RebuildBackBuffer(LOWORD(lParam), HIWORD(lParam));
        Redraw();
        return 0;
    case WM_PAINT: {
        // Pending keys are drawn and invalidated before the update rectangles are read, so their
        // areas are part of this same paint.
        if (m_backBuffer.GetSafeHandle()) {
            DrawKeys(m_backDC, 0, 0);
            InvalidateDrawn();
        }
        // The rectangles must be fetched before CPaintDC is made, because BeginPaint empties the
        // update region.
        const std::vector<RECT> rects = GetUpdateRects(m_hWnd);
        // The paint DC is made even without a buffer; otherwise the window would stay invalid and
        // WM_PAINT would keep coming.
        CPaintDC dc(m_hWnd);
        if (m_backBuffer.GetSafeHandle()) CopyRects(dc, m_backDC, rects);
        return 0;
    }
    // Reporting the background as erased avoids flicker, since the copied buffer brings its own
    // background.
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        return 0;
    case WM_DESTROY:
        if (m_backDC.GetSafeHdc() && m_oldBackBitmap) m_backDC.SelectObject(m_oldBackBitmap);
        // Clearing this keeps the destructor from selecting the old bitmap a second time.
        m_oldBackBitmap = nullptr;
        m_backBuffer.DeleteObject();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

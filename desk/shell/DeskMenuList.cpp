/*
 * Owns the desk's buttons as heap items and turns each one's state into a frame number, a
 * rectangle and pixels. SetBitmap derives the frame grid that DrawItem later divides by; state
 * changes then just pick curFrame, and nothing reaches the screen until DrawItem or DrawAll runs.
 * Captions take one route: MeasureCaption sizes the text with the drawing font and
 * DeskCaptionOrigin places it, so what is drawn and the area reported agree. Item pointers handed
 * out stay valid until RemoveAll.
 */
#include "DeskMenuList.h"
#include "../../app/DrawHelpers.h"
#include "../../skin/TypingAspect.h"
#include <cstring>
#include <new>

namespace {
// Copies at most room - 1 bytes and adds the zero: of a 70-byte text, a 64-byte field keeps 63. A
// null source gives an empty string. room must be at least 1, or room - 1 wraps.
void CopyCut(char* dst, size_t room, const char* src)
{
    if (!src) src = "";
    size_t n = strnlen(src, room - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}
}  // namespace

// Centres the caption on the side it stands at. Below a frame 40 wide at x = 100, a caption 60
// wide starts at 100 + (40 - 60) / 2 = 90, so it may begin left of the frame. CAPTION_NONE gives
// (x, y) back unchanged.
POINT DeskCaptionOrigin(int placement, int x, int y, int frameW, int frameH, int gap, int captionW, int captionH)
{
    POINT p{x, y};
    switch (placement) {
    case CAPTION_LEFT:
        p.x = x - gap - captionW;
        p.y = y + (frameH - captionH) / 2;
        break;
    case CAPTION_RIGHT:
        p.x = x + frameW + gap;
        p.y = y + (frameH - captionH) / 2;
        break;
    case CAPTION_BELOW:
        p.x = x + (frameW - captionW) / 2;
        p.y = y + frameH + gap;
        break;
    }
    return p;
}

void CDeskMenuList::FreeItem(DeskMenuItem* item)
{
    if (!item) return;
    if ((item->state & DMI_OWNS_BITMAP) && item->hBitmap) ::DeleteObject(item->hBitmap);
    delete item;
}

DeskMenuItem* CDeskMenuList::AddItem(int id, HBITMAP bitmap, int frameWidth, int frameHeight, int placement,
                                     int gap, BOOL ownsBitmap)
{
    if (FindItem(id)) return nullptr;
    auto* item = new (std::nothrow) DeskMenuItem{};
    if (!item) return nullptr;
    item->id = id;
    // The placement is packed into bits 6-7: CAPTION_BELOW (2) becomes 0x80, and the whole state
    // 0x85.
    item->state = DMI_ENABLED | DMI_VISIBLE | ((static_cast<DWORD>(placement) & 3) << DMI_PLACE_SHIFT);
    // A gap of 0 stands for the default of 15 pixels.
    item->captionGap = gap ? gap : 15;
    if (!SetBitmap(item, bitmap, frameWidth, frameHeight, ownsBitmap)) {
        // The item takes the bitmap over only when told to; a refused one is still its to free.
        if (ownsBitmap && bitmap) ::DeleteObject(bitmap);
        // A plain delete is enough: a refused bitmap was never stored in the item.
        delete item;
        return nullptr;
    }
    m_items.push_back(item);
    return item;
}

// Every check comes before the first change, so a refused bitmap leaves the item with its old one.
// A 200 x 80 strip of 40 x 40 frames gives 5 per row and 10 in all.
BOOL CDeskMenuList::SetBitmap(DeskMenuItem* item, HBITMAP bitmap, int frameWidth, int frameHeight, BOOL ownsBitmap)
{
    if (!item) return FALSE;
    BITMAP bm{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return FALSE;
    // A frame larger than the bitmap is cut to it, so perRow and the row count are at least 1.
    int fw = frameWidth < bm.bmWidth ? frameWidth : bm.bmWidth;
    int fh = frameHeight < bm.bmHeight ? frameHeight : bm.bmHeight;
    // The sizes are divisors below and are stored in a byte each.
    if (fw < 1 || fh < 1 || fw > 255 || fh > 255) return FALSE;
    int perRow = bm.bmWidth / fw;
    int count = perRow * (bm.bmHeight / fh);
    if (count > 255) count = 255;
    if (perRow > 255) perRow = 255;

    // Setting the same bitmap again, for instance with another frame size, must not delete it.
    if (item->hBitmap && item->hBitmap != bitmap && (item->state & DMI_OWNS_BITMAP)) ::DeleteObject(item->hBitmap);
    item->hBitmap = bitmap;
    item->frameWidth = static_cast<BYTE>(fw);
    item->frameHeight = static_cast<BYTE>(fh);
    item->framesPerRow = static_cast<BYTE>(perRow);
    item->frameCount = static_cast<BYTE>(count);
    int frame = item->IsEnabled() ? DMF_IDLE : DMF_ALT_IDLE;
    if (frame >= count) frame = DMF_IDLE;
    item->curFrame = static_cast<BYTE>(frame);
    if (ownsBitmap) item->state |= DMI_OWNS_BITMAP;
    else item->state &= ~DMI_OWNS_BITMAP;
    return TRUE;
}

void CDeskMenuList::SetCaption(int id, const char* caption, const char* tip)
{
    DeskMenuItem* item = FindItem(id);
    if (!item) return;
    CopyCut(item->caption, sizeof item->caption, caption);
    CopyCut(item->tip, sizeof item->tip, tip);
}

// Takes just the two enable bits from bits; visibility, placement and ownership stay. The returned
// bits can be passed back later to restore the state.
DWORD CDeskMenuList::SetItemState(DeskMenuItem* item, DWORD bits)
{
    if (!item) return 0;
    DWORD old = item->state & DMI_ENABLED_MASK;
    item->state = (item->state & ~DMI_ENABLED_MASK) | (bits & DMI_ENABLED_MASK);
    if (item->IsEnabled()) item->curFrame = static_cast<BYTE>(item->IdleFrame());
    else item->curFrame = static_cast<BYTE>(item->frameCount > 3 ? DMF_DISABLED : DMF_IDLE);
    return old;
}

DWORD CDeskMenuList::SetItemStateById(int id, DWORD bits) { return SetItemState(FindItem(id), bits); }

// Changes the bit alone; the caller has to redraw.
BOOL CDeskMenuList::ShowItem(int id, BOOL show)
{
    DeskMenuItem* item = FindItem(id);
    if (!item) return FALSE;
    BOOL old = item->IsVisible();
    if (show) item->state |= DMI_VISIBLE;
    else item->state &= ~DMI_VISIBLE;
    return old;
}

DeskMenuItem* CDeskMenuList::FindItem(int id) const
{
    for (DeskMenuItem* item : m_items)
        if (item->id == id) return item;
    return nullptr;
}

void CDeskMenuList::ResetFrame(DeskMenuItem* item)
{
    if (!item) return;
    int frame = item->IsEnabled() ? item->IdleFrame() : DMF_DISABLED;
    // A strip without that frame shows its first one.
    if (frame >= item->frameCount) frame = DMF_IDLE;
    item->curFrame = static_cast<BYTE>(frame);
}

RECT CDeskMenuList::GetItemRect(const DeskMenuItem* item) const
{
    RECT rc{};
    if (item) rc = RECT{item->x, item->y, item->x + item->frameWidth, item->y + item->frameHeight};
    return rc;
}

// Disabled items are hit too, so the caller must check IsEnabled before acting. Where items
// overlap, the one added first wins.
DeskMenuItem* CDeskMenuList::HitTest(int x, int y) const
{
    for (DeskMenuItem* item : m_items) {
        if (!item->IsVisible()) continue;
        if (item->x <= x && x <= item->x + item->frameWidth && item->y <= y && y <= item->y + item->frameHeight)
            return item;
    }
    return nullptr;
}

// The other methods use m_pAspect without a check of their own once this has returned TRUE.
BOOL CDeskMenuList::ShowsCaption(const DeskMenuItem* item) const
{
    return m_pAspect && m_pAspect->m_bViewCaption && item->Placement() != CAPTION_NONE && item->caption[0];
}

// Selects the same spacing and font as DrawItem, or the size would not fit the drawn text, and
// then restores the DC. On FALSE, rc is left unset.
BOOL CDeskMenuList::MeasureCaption(const DeskMenuItem* item, HDC dc, RECT* rc) const
{
    if (!ShowsCaption(item)) return FALSE;
    int oldExtra = ::SetTextCharacterExtra(dc, m_nCharExtra);
    HGDIOBJ font = m_pAspect->m_fontIconCaption.GetSafeHandle();
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
    RECT measure{0, 0, 0, 0};
    ::DrawTextA(dc, item->caption, -1, &measure, DT_CALCRECT | DT_NOPREFIX);
    if (oldFont) ::SelectObject(dc, oldFont);
    ::SetTextCharacterExtra(dc, oldExtra);
    int cw = measure.right - measure.left, ch = measure.bottom - measure.top;
    POINT p = DeskCaptionOrigin(item->Placement(), item->x, item->y, item->frameWidth, item->frameHeight,
                                item->captionGap, cw, ch);
    *rc = RECT{p.x, p.y, p.x + cw, p.y + ch};
    return TRUE;
}

// A 40 x 40 frame at (100, 100) starts as 100..180 by 100..140. A 60 x 12 caption below it with
// gap 15 stands at (90, 155); with the 2-pixel offset the union is 88..180 by 100..167.
RECT CDeskMenuList::GetItemArea(const DeskMenuItem* item, HDC dc) const
{
    RECT area{item->x, item->y, item->x + 2 * item->frameWidth, item->y + item->frameHeight};
    RECT caption;
    if (dc && MeasureCaption(item, dc, &caption)) {
        area.bottom += caption.bottom - caption.top;
        // The caption and its shadow may stand left of the frame or reach beyond it.
        RECT both{caption.left - 2, caption.top - 2, caption.right, caption.bottom};
        UnionRect(&area, &area, &both);
    }
    return area;
}

// Without a memDC it makes one for this call. An invisible item returns early and leaves area
// untouched.
void CDeskMenuList::DrawItem(DeskMenuItem* item, HDC target, HDC memDC, RECT* area)
{
    if (!item || !target || !item->IsVisible()) return;
    CDC own;
    HDC mem = memDC;
    if (!mem) {
        own.CreateCompatibleDC(target);
        mem = own.GetSafeHdc();
    }
    if (item->hBitmap && item->framesPerRow) {
        // Frame 7 in a strip of 5 per row is column 2, row 1; with 40 x 40 frames the source
        // starts at (80, 40).
        int col = item->curFrame % item->framesPerRow;
        int row = item->curFrame / item->framesPerRow;
        HGDIOBJ old = ::SelectObject(mem, item->hBitmap);
        TransparentBlit(target, item->x, item->y, item->frameWidth, item->frameHeight, mem,
                        col * item->frameWidth, row * item->frameHeight);
        ::SelectObject(mem, old);
    }
    RECT rc;
    if (MeasureCaption(item, target, &rc)) {
        int oldExtra = ::SetTextCharacterExtra(target, m_nCharExtra);
        HGDIOBJ font = m_pAspect->m_fontIconCaption.GetSafeHandle();
        HGDIOBJ oldFont = font ? ::SelectObject(target, font) : nullptr;
        int oldMode = ::SetBkMode(target, TRANSPARENT);
        COLORREF oldColor = ::SetTextColor(target, m_pAspect->m_crIconTextShadow);
        ::DrawTextA(target, item->caption, -1, &rc, DT_CENTER | DT_NOPREFIX);
        ::SetTextColor(target, m_pAspect->m_crIconText);
        // The shadow stands at the measured place and the text is drawn over it, 2 pixels up and
        // left.
        RECT up{rc.left - 2, rc.top - 2, rc.right - 2, rc.bottom - 2};
        ::DrawTextA(target, item->caption, -1, &up, DT_CENTER | DT_NOPREFIX);
        ::SetTextColor(target, oldColor);
        ::SetBkMode(target, oldMode);
        if (oldFont) ::SelectObject(target, oldFont);
        ::SetTextCharacterExtra(target, oldExtra);
    }
    if (area) *area = GetItemArea(item, target);
}

// Shares one memory DC among the items instead of making one for each.
void CDeskMenuList::DrawAll(HDC target)
{
    if (!target) return;
    CDC mem;
    mem.CreateCompatibleDC(target);
    for (DeskMenuItem* item : m_items)
        if (item->IsVisible()) DrawItem(item, target, mem.GetSafeHdc(), nullptr);
}

// Pointers from AddItem, FindItem or HitTest dangle after this.
void CDeskMenuList::RemoveAll()
{
    for (DeskMenuItem* item : m_items) FreeItem(item);
    m_items.clear();
}

// CDeskMenuList: the image buttons the typing desk draws on its background. Each item is a strip
// of animation frames (0 idle, 1 pressed, 2 alternate idle, 3 disabled, 4 and up hover), a
// caption beside or below it and a tip. The list finds, changes, hit-tests and draws its items;
// the desk owns one list, fills it from the skin and drives pressing, hovering and animation.
#pragma once
#include "../../framework/Gdi.h"
#include <windows.h>
#include <vector>

class CTypingAspect;

// State bits of an item.
enum : DWORD {
    DMI_ENABLED_MASK = 0x03,     // either bit set = enabled
    DMI_ENABLED = 0x01,
    DMI_VISIBLE = 0x04,
    DMI_ALT_IDLE = 0x08,         // idle frame 2 instead of 0
    DMI_OWNS_BITMAP = 0x10,
    DMI_PLACE_SHIFT = 6,         // bits 6-7: caption placement
    DMI_PLACE_MASK = 0xC0,
};

// Caption placements.
enum { CAPTION_LEFT = 0, CAPTION_RIGHT = 1, CAPTION_BELOW = 2, CAPTION_NONE = 3 };

// Frame numbers.
enum { DMF_IDLE = 0, DMF_PRESSED = 1, DMF_ALT_IDLE = 2, DMF_DISABLED = 3, DMF_HOVER_FIRST = 4 };

struct DeskMenuItem {
    HBITMAP hBitmap;
    BYTE frameWidth, frameHeight;
    BYTE frameCount, curFrame;
    BYTE framesPerRow;
    int id;
    int x, y;
    char caption[64];
    char tip[260];
    DWORD state;
    int captionGap;

    BOOL IsEnabled() const { return (state & DMI_ENABLED_MASK) != 0; }
    BOOL IsVisible() const { return (state & DMI_VISIBLE) != 0; }
    int Placement() const { return static_cast<int>((state & DMI_PLACE_MASK) >> DMI_PLACE_SHIFT); }
    int IdleFrame() const { return (state & DMI_ALT_IDLE) ? DMF_ALT_IDLE : DMF_IDLE; }
};

// Where the caption of a frame at (x, y) of this size stands, for a caption of this size.
POINT DeskCaptionOrigin(int placement, int x, int y, int frameW, int frameH, int gap, int captionW, int captionH);

class CDeskMenuList {
public:
    CDeskMenuList() = default;
    ~CDeskMenuList() { RemoveAll(); }
    CDeskMenuList(const CDeskMenuList&) = delete;
    CDeskMenuList& operator=(const CDeskMenuList&) = delete;

    void SetAspect(CTypingAspect* aspect) { m_pAspect = aspect; }

    // NULL for an id already in the list or a bitmap that cannot be used (an owned bitmap is
    // then deleted).
    DeskMenuItem* AddItem(int id, HBITMAP bitmap, int frameWidth, int frameHeight, int placement, int gap,
                          BOOL ownsBitmap);
    // Frame sizes are kept in a byte each: a frame of 256 pixels or more is refused, as is a
    // bitmap of zero width or height.
    BOOL SetBitmap(DeskMenuItem* item, HBITMAP bitmap, int frameWidth, int frameHeight, BOOL ownsBitmap);
    void SetCaption(int id, const char* caption, const char* tip);
    // Previous enable bits.
    DWORD SetItemState(DeskMenuItem* item, DWORD bits);
    DWORD SetItemStateById(int id, DWORD bits);
    // Previous visible bit (0 when the id is absent).
    BOOL ShowItem(int id, BOOL show);
    DeskMenuItem* FindItem(int id) const;
    void ResetFrame(DeskMenuItem* item);
    RECT GetItemRect(const DeskMenuItem* item) const;
    DeskMenuItem* HitTest(int x, int y) const;
    // Draws a visible item; area, when given, receives the part of the target it covers.
    void DrawItem(DeskMenuItem* item, HDC target, HDC memDC, RECT* area);
    void DrawAll(HDC target);
    // What drawing the item covers on a DC: the frame (twice its width, as the caption may
    // reach beyond it) and the caption with its shadow.
    RECT GetItemArea(const DeskMenuItem* item, HDC dc) const;
    // Where the item's caption stands when drawn on the DC; FALSE when it shows none.
    BOOL MeasureCaption(const DeskMenuItem* item, HDC dc, RECT* rc) const;
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_items.size()); }
    DeskMenuItem* GetAt(int i) const { return m_items[i]; }
    int m_nCharExtra = 0;

private:
    static void FreeItem(DeskMenuItem* item);
    BOOL ShowsCaption(const DeskMenuItem* item) const;
    std::vector<DeskMenuItem*> m_items;
    CTypingAspect* m_pAspect = nullptr;
};

// CFingerHint: two small hand pictures on the desk during keyboard tutorials, the finger that must
// strike the next key marked. Not a window: it paints into the desk's back buffer and invalidates
// the two hand areas on the desk window.
#pragma once
#include "KeyLayout.h"
#include "../../framework/Gdi.h"
#include "../../framework/Wnd.h"

// The fingers to mark for the key of the next character: its finger on its hand, none on the
// other; no key marks none.
void FingersForKey(const KeyRecord* key, int* left, int* right);
// Where a hand cell of this size goes in its area (centred).
POINT CentreCellIn(const RECT& area, int cellWidth, int cellHeight);
// The column of the hand bitmap for a finger: 0 none, 1..5 thumb..little finger.
int FingerColumn(int finger);

class CFingerHint {
public:
    CFingerHint() = default;
    virtual ~CFingerHint();
    CFingerHint(const CFingerHint&) = delete;
    CFingerHint& operator=(const CFingerHint&) = delete;

    // A hand bitmap of 6 x 2 cells; it must be wider than 110 pixels. owns: deleted with the hint.
    BOOL SetBitmap(HBITMAP bitmap, BOOL owns);
    // Fingers 0 to 4 are kept, anything else means none (-1).
    BOOL SetFingers(int left, int right);
    // Where to paint; with a source DC the pictures under both areas are saved from it.
    void Attach(CDC* target, CDC* source, CWnd* desk, const RECT& leftArea, const RECT& rightArea);
    // Puts back the saved pictures, paints both hands and invalidates on the desk the area of
    // each hand whose finger changed since it was last shown there.
    void Redraw();
    void DrawHand(CDC* target);

    int LeftFinger() const { return m_nLeftFinger; }
    int RightFinger() const { return m_nRightFinger; }
    SIZE CellSize() const { return SIZE{m_nCellWidth, m_nCellHeight}; }
    HBITMAP Bitmap() const { return m_hBitmap; }

private:
    void FreeSaved();

    HBITMAP m_hSavedLeft = nullptr, m_hSavedRight = nullptr;
    HBITMAP m_hBitmap = nullptr;
    CMemoryImage m_hands;       // a copy of it, what the hands are drawn from
    int m_nCellWidth = 0, m_nCellHeight = 0;
    BOOL m_bOwnsBitmap = TRUE;
    int m_nLeftFinger = -1, m_nRightFinger = -1;
    static const int kNotShown = -2;
    int m_nShownLeft = kNotShown, m_nShownRight = kNotShown;   // what the desk was last told to show
    CWnd* m_pDesk = nullptr;
    CDC* m_pTarget = nullptr;
    RECT m_rcLeft{}, m_rcRight{};
};

// CSpriteAnimWnd: a small child window that plays frames of a bitmap strip on a timer, over a
// background colour or bitmap, opaque or with the strip's top-left colour transparent, once or in
// a loop. Frames are numbered row by row, left to right. The frame stepping is SpriteFrames, which
// tests drive without a window.
#pragma once
#include "../../framework/Wnd.h"

enum { IDT_SPRITE_FRAME = 4096 };

struct SpriteFrames {
    int current = 0, first = 0, last = 0;
    int loop = 1;
    // One step; FALSE when a non-looping animation has come to rest on its last frame.
    bool Advance()
    {
        ++current;
        if (current > last) {
            if (loop) current = first;
            else { current = last; return false; }
        }
        return true;
    }
};

class CSpriteAnimWnd : public CWnd {
public:
    CSpriteAnimWnd() = default;
    ~CSpriteAnimWnd() override;

    BOOL Create(int x, int y, CWnd* parent);
    BOOL SetStrip(HBITMAP strip, HBITMAP background, COLORREF backColor, int frameWidth, int frameHeight,
                  BOOL ownsStrip, BOOL transparent);
    void SetFrameRange(int first, int last);
    BOOL Play(int interval);
    // One timer step (only while visible and not minimized).
    void Step();

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    int m_bOwnsStrip = 1;
    int m_x = 0, m_y = 0;
    HBITMAP m_hBackground = nullptr;
    HBITMAP m_hOffscreen = nullptr;
    HBITMAP m_hStrip = nullptr;
    int m_nFrameWidth = 0, m_nFrameHeight = 0, m_nColumns = 0, m_nRows = 0;
    COLORREF m_crBack = 0xFFFFFF;
    int m_bTransparent = 0;
    UINT_PTR m_nTimer = 0;
    int m_nInterval = 0;
    SpriteFrames m_frames;

private:
    void StopTimer();
    void FreeBitmaps();
    void MakeOffscreen();
    void DrawFrame(HDC dc);
};

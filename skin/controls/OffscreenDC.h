// COffscreenDC: a small double buffer over a target DC. It is a memory DC holding a bitmap as
// large as the target's clip box reaches (right x bottom), so drawing uses the target's own
// coordinates; when no bitmap can be made, drawing goes straight to the target. With copy-back
// the clip box is copied to the target when the buffer goes; without it, CopyToTarget does that.
#pragma once
#include "../../framework/Gdi.h"

class COffscreenDC : public CDC {
public:
    explicit COffscreenDC(CDC* target, BOOL copyBack = TRUE);
    ~COffscreenDC() override;

    // TRUE when drawing goes to the memory bitmap.
    BOOL IsBuffered() const { return m_bitmap.GetSafeHandle() != nullptr; }
    const RECT& GetRect() const { return m_rect; }
    // Copies the clip box to the target now.
    void CopyToTarget();

private:
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
    CDC* m_pTarget;
    RECT m_rect{};
    BOOL m_bCopyBack;
};

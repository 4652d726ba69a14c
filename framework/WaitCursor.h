// The wait cursor for the length of a block: set when made, the cursor before it put back when
// the block ends.
#pragma once
#include <windows.h>

class CWaitCursor {
public:
    CWaitCursor() : m_old(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
    ~CWaitCursor() { ::SetCursor(m_old); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR m_old;
};

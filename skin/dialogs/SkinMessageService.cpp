#include "SkinMessageService.h"
#include "../TypingAspect.h"

int CSkinMessageService::ShowMessageBox(const char* text, CWnd* owner, UINT style)
{
    // A message before the skin object has its look gets the built-in one.
    if (CTypingAspect* aspect = AppAspect()) {
        if (!aspect->m_hResModule) {
            aspect->m_hResModule = ::GetModuleHandleA(nullptr);
            aspect->LoadDefaults();
        }
    }
    // A message raised while the box is up (from a timer, say) gets a box of its own.
    CSkinMessageDlg nested;
    CSkinMessageDlg& box = m_msgDlg.IsWindow() ? nested : m_msgDlg;
    box.SetParentWnd(owner);
    box.SetMessage(text, style);
    if (box.DoModal() == -1) {
        // Without its dialog template the box cannot be made: the system's box says it instead.
        return ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, text, "Message", style | MB_SETFOREGROUND);
    }
    return box.GetResult();
}

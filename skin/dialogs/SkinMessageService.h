// CSkinMessageService: the message service's box as the skinned message box. Start-up installs
// one into the string and message service (CStringResMsg::SetMessageBoxService).
#pragma once
#include "SkinMessageDlg.h"
#include "../../app/MessageBoxService.h"

class CSkinMessageService : public CMessageBoxService {
public:
    int ShowMessageBox(const char* text, CWnd* owner, UINT style) override;

    // The box of every message, reused.
    CSkinMessageDlg m_msgDlg;
};

// The application object of the tests of the skin and the layers above it, start-up left out:
// the services with the skin object and the skinned message box installed as start-up installs
// them.
#pragma once
#include "app/AppServices.h"
#include "skin/TypingAspect.h"
#include "skin/dialogs/SkinMessageService.h"

class CSkinTestApp : public CAppServices {
public:
    CSkinTestApp() : CAppServices(&m_aspect)
    {
        m_pUiSoundPaths = m_aspect.m_strSounds;
        m_strRes.SetMessageBoxService(&m_messageBox);
    }
    ~CSkinTestApp() override { m_strRes.SetMessageBoxService(nullptr); }

    CTypingAspect m_aspect;
    CSkinMessageService m_messageBox;
};

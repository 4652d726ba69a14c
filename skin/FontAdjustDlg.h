// CFontAdjustDlg: the base of every dialog and page. Its window is made from the template with the
// template's font replaced by Tahoma at a size rescaled to 96 dpi, so that layouts keep the pixel
// sizes the skin bitmaps were drawn for; on double-byte systems the system dialog faces give way
// to the system font.
#pragma once
#include "../framework/Dialog.h"
#include <string>

// What the template's font becomes.
struct DialogFontChoice {
    bool change = false;   // false: the template stays as it is
    std::wstring face;
    WORD pointSize = 0;
};

// hasFont/face/pointSize: the template's font; systemFace: the face of the system font.
DialogFontChoice ChooseDialogFont(bool hasFont, const std::wstring& face, WORD pointSize, bool dbcs,
                                  int logPixelsX, const std::wstring& systemFace);

class CFontAdjustDlg : public CDialog {
public:
    explicit CFontAdjustDlg(UINT templateId = 0, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    // Modeless from a template of the program, or from one in memory.
    BOOL Create(UINT templateId, CWnd* parent = nullptr) { return CDialog::Create(templateId, parent); }
    BOOL CreateDlgIndirect(const DLGTEMPLATE* dlgTemplate, CWnd* parent, HINSTANCE module = nullptr)
    {
        return CDialog::CreateIndirect(dlgTemplate, parent, module);
    }

    // The face of the system font (what DEFAULT_GUI_FONT names).
    static std::wstring SystemFontFace();

protected:
    const DLGTEMPLATE* PrepareTemplate(const DLGTEMPLATE* resource, std::vector<BYTE>& storage) override;
};

/*
 * Swaps the font inside a dialog template held in memory before the window is built from it.
 * PrepareTemplate parses the template, asks ChooseDialogFont for a replacement and writes the
 * result into the caller's storage. When parsing, choosing or rewriting yields nothing, the
 * original resource is returned unchanged.
 */
#include "FontAdjustDlg.h"
#include "DialogTemplate.h"

DialogFontChoice ChooseDialogFont(bool hasFont, const std::wstring& face, WORD pointSize, bool dbcs,
                                  int logPixelsX, const std::wstring& systemFace)
{
    DialogFontChoice choice;
    // Without a font the template already uses the system font.
    if (!hasFont) return choice;
    choice.change = true;
    if (dbcs && (face == L"MS Shell Dlg" || face == L"MS Sans Serif" || face == L"Helv")) {
        choice.face = systemFace;
        choice.pointSize = pointSize == 8 ? 0 : pointSize;
        return choice;
    }
    choice.face = L"Tahoma";
    if (logPixelsX <= 0) logPixelsX = 96;
    // At 120 dpi the divisor is about 1.25, so 8 points give 6.4 + 0.5, cut to 6; at 96 dpi 8
    // stays 8.
    choice.pointSize = static_cast<WORD>(pointSize / (logPixelsX * 0.010416667) + 0.5);
    return choice;
}

std::wstring CFontAdjustDlg::SystemFontFace()
{
    LOGFONTW lf{};
    if (!::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf) || !lf.lfFaceName[0])
        return L"System";
    return lf.lfFaceName;
}

const DLGTEMPLATE* CFontAdjustDlg::PrepareTemplate(const DLGTEMPLATE* resource, std::vector<BYTE>& storage)
{
    // Program templates are far below this bound; the parser stops at the last item.
    const size_t kTemplateBound = 1 << 20;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(resource);
    TemplateInfo info;
    if (!ParseDialogTemplate(bytes, kTemplateBound, info)) return resource;
    HDC screen = ::GetDC(nullptr);
    int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    DialogFontChoice choice = ChooseDialogFont(info.hasFont, info.face, info.pointSize,
                                               ::GetSystemMetrics(SM_DBCSENABLED) != 0, dpi, SystemFontFace());
    if (!choice.change) return resource;
    if (!RewriteDialogTemplateFont(bytes, kTemplateBound, choice.face.c_str(), choice.pointSize, storage))
        return resource;
    // The result points into storage, so storage must stay alive and unresized while the template
    // is in use.
    return reinterpret_cast<const DLGTEMPLATE*>(storage.data());
}

// Reading and rewriting dialog templates (DIALOG and DIALOGEX) in memory: the font of the
// template can be replaced while every control keeps its class, text, id, styles, rectangle and
// creation data byte for byte.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// A name-or-ordinal field of a template: empty text and ordinal 0 when the field is absent.
struct TemplateName {
    std::wstring text;
    WORD ordinal = 0;
    bool isOrdinal = false;
    bool operator==(const TemplateName& o) const { return text == o.text && ordinal == o.ordinal && isOrdinal == o.isOrdinal; }
};

struct TemplateItem {
    DWORD style = 0, exStyle = 0, helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    TemplateName className, title;
    std::vector<BYTE> creationData;
    size_t offset = 0, size = 0;   // where the item lies in the template
};

struct TemplateInfo {
    bool extended = false;
    DWORD style = 0, exStyle = 0, helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu, className, title;
    bool hasFont = false;
    WORD pointSize = 0, weight = 0;
    BYTE italic = 0, charSet = 0;
    std::wstring face;
    size_t fontOffset = 0;    // where the font fields start (or would start)
    size_t headerEnd = 0;     // end of the header, before the alignment of the first item
    std::vector<TemplateItem> items;
    size_t totalSize = 0;
};

// Parses a template of at most maxSize bytes; FALSE when it is cut short or malformed.
BOOL ParseDialogTemplate(const BYTE* data, size_t maxSize, TemplateInfo& out);

// Copies the template into out with its font set to (face, pointSize) and DS_SETFONT on; the
// weight, italic flag and character set of an extended template stay as they were.
BOOL RewriteDialogTemplateFont(const BYTE* data, size_t maxSize, const wchar_t* face, WORD pointSize,
                               std::vector<BYTE>& out);

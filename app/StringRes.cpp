/*
 * Finds translatable texts by key in an open string file, then in the module's string table, then
 * in the caller's default, and shows them as messages. Each file lookup scans from the beginning,
 * so no position or text is kept between calls. The message calls turn an id into text, put in an
 * argument if there is one, and end in ShowMessage. Text from the file reaches the printf
 * formatter only after IsFormatOf has matched it to the argument kinds.
 */
#include "StringRes.h"
#include "PathHelpers.h"
#include "../framework/Wnd.h"
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {
const UINT kLineBuffer = 2048;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits one line of the string file. FALSE for empty and comment lines.
bool ParseLine(const char* line, CString& key, const char** value)
{
    // " =12 = Hi" gives key "12" and value " Hi": blanks around the key go, those after '=' stay.
    // A line without '=' gives its key an empty value.
    const char* p = line;
    while (IsBlank(*p) || *p == '=') ++p;
    if (*p == '\0' || *p == '\n' || *p == '\'') return false;
    const char* keyEnd = p;
    while (*keyEnd && *keyEnd != '=' && *keyEnd != '\n') ++keyEnd;
    const char* trimmed = keyEnd;
    while (trimmed > p && IsBlank(trimmed[-1])) --trimmed;
    key = CString(p, static_cast<int>(trimmed - p));
    *value = (*keyEnd == '=') ? keyEnd + 1 : keyEnd;
    return true;
}

bool SameKey(const CString& a, const char* b)
{
    size_t n = strlen(b);
    if (static_cast<size_t>(a.GetLength()) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[static_cast<int>(i)], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The value as the program uses it: up to the line end, with "\n" and "\N" as CR LF.
CString DecodeValue(const char* value)
{
    CString out;
    for (const char* p = value; *p && *p != '\n'; ++p) {
        if (p[0] == '\\' && (p[1] == 'n' || p[1] == 'N')) { out += "\r\n"; ++p; }
        else out += *p;
    }
    return out;
}
}

BOOL CStringRes::Open(const char* path)
{
    Close();
    if (!FileExists(path)) return FALSE;
    if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) return FALSE;
    m_loaded = TRUE;
    return TRUE;
}

void CStringRes::Close()
{
    m_file.Abort();
    m_loaded = FALSE;
}

BOOL CStringRes::FindInFile(const char* key, CString& out)
{
    // The first matching line wins over later duplicates. A file exception counts as not found, so
    // Lookup can still try the table.
    try {
        m_file.SeekToBegin();
        char line[kLineBuffer];
        CString lineKey;
        const char* value = nullptr;
        while (m_file.ReadString(line, kLineBuffer)) {
            if (ParseLine(line, lineKey, &value) && SameKey(lineKey, key)) {
                out = DecodeValue(value);
                return TRUE;
            }
        }
    } catch (const CFileException&) {
    }
    return FALSE;
}

BOOL CStringRes::GetTableString(int id, CString& out)
{
    if (id < 0 || id > 0xFFFF) return FALSE;
    char buffer[4096];
    int n = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), buffer, sizeof buffer);
    if (n <= 0) return FALSE;
    out = CString(buffer, n);
    return TRUE;
}

BOOL CStringRes::Lookup(CString& out, const char* key, const char* def)
{
    // With no file open the table is not tried either and the default answers;
    // CStringResMsg::GetString covers that case by reading the table itself.
    if (m_loaded && key) {
        if (FindInFile(key, out)) return TRUE;
        char* end = nullptr;
        long id = strtol(key, &end, 10);
        // The whole key must be a number: "12x" stops strtol at 'x' and goes to the default.
        if (end != key && *end == '\0' && GetTableString(static_cast<int>(id), out)) return TRUE;
    }
    out = def ? def : "";
    return FALSE;
}

BOOL CStringRes::GetString(CString& out, int id, const char* def)
{
    char key[16];
    wsprintfA(key, "%d", id);
    return Lookup(out, key, def);
}

void CStringResMsg::GetString(int id, CString& out, BOOL tableOnly)
{
    CString builtIn;
    // A failed lookup leaves builtIn empty, so an id found nowhere gives an empty text.
    GetTableString(id, builtIn);
    if (tableOnly || !IsLoaded()) { out = builtIn; return; }
    CStringRes::GetString(out, id, builtIn);
}

int CStringResMsg::ShowMessage(const char* text, CWnd* owner, UINT style)
{
    if (m_pMessageBox) return m_pMessageBox->ShowMessageBox(text, owner, style);
    return ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, text, "Message", style | MB_SETFOREGROUND);
}

int CStringResMsg::MessageById(int id, CWnd* owner, UINT style, BOOL tableOnly)
{
    CString text;
    GetString(id, text, tableOnly);
    return ShowMessage(text, owner, style);
}

int CStringResMsg::MessageByIdArg(int id, const char* arg, CWnd* owner, UINT style, BOOL tableOnly)
{
    CString text;
    GetString(id, text, tableOnly);
    return ShowMessage(SubstituteArgument(text, arg), owner, style);
}

BOOL IsFormatOf(const char* text, const char* args)
{
    if (!text || !args) return FALSE;
    // next walks args in step with the conversions. For "%5.2f%%" and "f", width 5 and precision 2
    // pass, 'f' uses up the one argument, "%%" uses none, and the result is TRUE.
    const char* next = args;
    auto digits = [](const char*& p) {
        int n = 0;
        for (; *p >= '0' && *p <= '9'; ++p) ++n;
        return n;
    };
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        if (*++p == '%') continue;
        while (*p && strchr("-+ #0", *p)) ++p;
        // A longer width or precision is a size taken from the file.
        if (digits(p) > 2) return FALSE;
        if (*p == '.' && digits(++p) > 2) return FALSE;
        const bool wide = *p == 'l';
        if (wide) ++p;
        // At the end of args kinds is null, which refuses a surplus conversion; "%ls" is refused
        // because it would read the argument as wide characters.
        const char* kinds = *next == 'd' ? "di" : *next == 'f' ? "feEgG" : *next == 's' && !wide ? "s" : nullptr;
        // The test of *p is needed because strchr also finds the terminating NUL, so a text ending
        // in a bare '%' would pass.
        if (!kinds || !*p || !strchr(kinds, *p)) return FALSE;
        ++next;
    }
    return *next == '\0';
}

CString FormatFromString(const char* text, const char* builtIn, const char* args, ...)
{
    va_list list;
    va_start(list, args);
    CString out;
    // A conversion that does not fit its argument would make the formatter misread the list.
    out.FormatV(IsFormatOf(text, args) ? text : builtIn, list);
    va_end(list);
    return out;
}

CString SubstituteArgument(const char* text, const char* arg)
{
    CString out;
    bool used = false;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            // The argument is appended without being scanned, so a "%s" inside it stays literal.
            // "%s of %s" with "A" gives "A of ".
            if (!used && arg) out += arg;
            used = true;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

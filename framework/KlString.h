// CString: an ANSI (code-page) string that knows double-byte characters.
// Bytes are kept as they come; finding and case changes step over the trail byte of a
// double-byte character so that a trail byte equal to '\\' or a letter is never mistaken.
#pragma once
#include <windows.h>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int len) : m_s(s ? std::string(s, len) : std::string()) {}
    CString(const std::string& s) : m_s(s) {}
    CString(char ch, int count = 1) : m_s(count > 0 ? count : 0, ch) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    char GetAt(int i) const { return m_s.at(i); }
    char operator[](int i) const { return m_s.at(i); }

    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }

    int Compare(const char* s) const { return lstrcmpA(m_s.c_str(), s ? s : ""); }
    int CompareNoCase(const char* s) const { return lstrcmpiA(m_s.c_str(), s ? s : ""); }

    // printf-style; the result replaces the text.
    void Format(const char* fmt, ...);
    void FormatV(const char* fmt, va_list args);

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first, int n = -1) const;

    // Byte index of the character or text, or -1; both skip trail bytes.
    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;

    void MakeLower();
    void MakeUpper();
    void TrimLeft();
    void TrimRight();
    void Trim() { TrimRight(); TrimLeft(); }

    // Direct access for APIs that fill a buffer: GetBuffer(n) gives n+1 writable bytes;
    // ReleaseBuffer cuts the text at its first NUL (or at len when given).
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int len = -1);

private:
    std::string m_s;
};

// Double-byte aware scanning of ANSI text in the current code page.
namespace mbcs {
// Number of bytes of the character that starts at p (1 or 2; 1 at the NUL).
int CharLen(const char* p);
// Index of the last occurrence of ch as a whole character, or -1.
int LastIndexOf(const char* s, char ch);
// Lower-cases ASCII letters only, leaving both bytes of double-byte characters alone.
void LowerInPlace(char* s);
}

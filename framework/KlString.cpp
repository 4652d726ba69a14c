/*
 * Cuts, searches, formats and re-cases text by byte index. Searches and case changes walk from the
 * first byte with CharLen, because a byte seen alone does not tell whether it is a trail byte.
 * Left, Right and Mid count plain bytes, so an index that falls inside a double-byte character
 * splits it.
 */
#include "KlString.h"
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace mbcs {
int CharLen(const char* p)
{
    if (!*p) return 1;
    // A lead byte directly before the NUL counts as one byte, so stepping by this result cannot
    // jump over the terminator.
    return (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) ? 2 : 1;
}

int LastIndexOf(const char* s, char ch)
{
    int found = -1;
    // In code page 932 the bytes 5C 83 5C give 0 for a backslash: the walk goes from 0 to 1 to 3
    // and never tests the trail byte at 2.
    for (const char* p = s; *p; p += CharLen(p))
        if (*p == ch) found = static_cast<int>(p - s);
    return found;
}

void LowerInPlace(char* s)
{
    for (char* p = s; *p; p += CharLen(p))
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
}
}

void CString::FormatV(const char* fmt, va_list args)
{
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the writing
    // pass.
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) { m_s.clear(); return; }
    std::vector<char> buf(n + 1);
    vsnprintf(buf.data(), buf.size(), fmt, args);
    m_s.assign(buf.data(), n);
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

CString CString::Left(int n) const
{
    if (n <= 0) return CString();
    return CString(m_s.substr(0, n));
}

CString CString::Right(int n) const
{
    if (n <= 0) return CString();
    if (n >= GetLength()) return *this;
    return CString(m_s.substr(m_s.size() - n));
}

CString CString::Mid(int first, int n) const
{
    if (first < 0) first = 0;
    if (first >= GetLength()) return CString();
    if (n < 0) return CString(m_s.substr(first));
    return CString(m_s.substr(first, n));
}

int CString::Find(char ch, int start) const
{
    const char* s = m_s.c_str();
    // The walk begins at 0 even for a later start, since only that shows where characters begin.
    for (const char* p = s; *p; p += mbcs::CharLen(p))
        if (p - s >= start && *p == ch) return static_cast<int>(p - s);
    return -1;
}

int CString::Find(const char* text, int start) const
{
    if (!text || !*text) return start <= GetLength() ? start : -1;
    const char* s = m_s.c_str();
    size_t len = strlen(text);
    for (const char* p = s; *p; p += mbcs::CharLen(p))
        if (p - s >= start && strncmp(p, text, len) == 0) return static_cast<int>(p - s);
    return -1;
}

int CString::ReverseFind(char ch) const { return mbcs::LastIndexOf(m_s.c_str(), ch); }

void CString::MakeLower()
{
    std::vector<char> buf(m_s.begin(), m_s.end());
    buf.push_back('\0');
    mbcs::LowerInPlace(buf.data());
    m_s.assign(buf.data(), m_s.size());
}

void CString::MakeUpper()
{
    std::string out;
    const char* s = m_s.c_str();
    for (const char* p = s; *p;) {
        int n = mbcs::CharLen(p);
        if (n == 1 && *p >= 'a' && *p <= 'z') out += static_cast<char>(*p - 'a' + 'A');
        else out.append(p, n);
        p += n;
    }
    m_s = out;
}

void CString::TrimLeft()
{
    size_t i = m_s.find_first_not_of(" \t\r\n");
    m_s.erase(0, i == std::string::npos ? m_s.size() : i);
}

void CString::TrimRight()
{
    size_t i = m_s.find_last_not_of(" \t\r\n");
    m_s.erase(i == std::string::npos ? 0 : i + 1);
}

char* CString::GetBuffer(int minLength)
{
    if (minLength < GetLength()) minLength = GetLength();
    // The extra byte counts in GetLength until ReleaseBuffer cuts it: "abc" after GetBuffer(10)
    // has length 11.
    m_s.resize(minLength + 1);
    return &m_s[0];
}

void CString::ReleaseBuffer(int len)
{
    if (len < 0) len = static_cast<int>(strnlen(m_s.c_str(), m_s.size()));
    m_s.resize(len);
}

/*
 * Reads settings from INI files and puts missing defaults back without rewriting the file at each
 * read. CLessonIni lists the sections when it is constructed, loads a section's entries when a
 * read first asks for them, and answers later reads from memory. A read that falls back on its
 * default goes through Put, which changes the entries in memory and queues the value in m_pending.
 * Commit, called by the owner or the destructor, merges the queue into the file's text with
 * RewriteOnce and turns to the profile functions when that returns FALSE.
 */
#include "LessonIni.h"
#include "../../app/PathHelpers.h"
#include <cstring>
#include <algorithm>
#include <map>
#include <cstdio>
#include <string>
#include "../../framework/File.h"

CString FullIniPath(const char* path)
{
    if (!path || !*path) return CString();
    char full[MAX_PATH * 2];
    // GetFullPathNameA returns the length without the terminator when the path fits and the size
    // it needs when it does not, so n >= sizeof full means that full was not filled and the name
    // is passed on as given.
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return CString(path);
    return CString(full);
}

// A present but empty value gives TRUE and an empty out; the odd default text is what tells a
// missing key from that case. The value passes through a 512-byte buffer, so at most 511
// characters reach out.
BOOL PeekIniString(const char* fullPath, const char* section, const char* key, char* out, int size)
{
    static const char kMissing[] = "\x01<missing>\x01";
    char value[512];
    GetPrivateProfileStringA(section, key, kMissing, value, sizeof value, fullPath);
    if (strcmp(value, kMissing) == 0) {
        if (size > 0) out[0] = 0;
        return FALSE;
    }
    lstrcpynA(out, value, size);
    return TRUE;
}

CString ResolveAgainstProgramFolder(const char* path)
{
    if (!path) return CString();
    if (FileExists(path)) return CString(path);
    CString folder;
    GetProgramFolder(folder);
    CString full;
    MakeFullPath(full, folder, path);
    return full;
}

// ---- CLessonIni ----

namespace {
// The value as the profile functions give it: one pair of matching quotes around it is dropped.
CString Unquoted(const CString& value)
{
    int n = value.GetLength();
    // The length test keeps a lone quote from counting as both ends of a pair: "ab" becomes ab,
    // while a single quote mark stays as it is.
    if (n >= 2 && (value[0] == '"' || value[0] == '\'') && value[n - 1] == value[0]) return value.Mid(1, n - 2);
    return value;
}

// The number the profile functions read from a value: blanks, a sign, a 0x, 0o or 0b prefix and
// the digits of that base, taken from at most 29 characters.
int ProfileNumber(const CString& text, int def)
{
    CString value = Unquoted(text);
    // An empty value gives def, but a value without digits, such as xyz, takes nothing in the loop
    // below and gives 0.
    if (value.IsEmpty()) return def;
    std::string s(static_cast<const char*>(value), std::min(value.GetLength(), 29));
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    unsigned base = 10;
    if (i + 1 < s.size() && s[i] == '0') {
        if (s[i + 1] == 'x') base = 16;
        else if (s[i + 1] == 'o') base = 8;
        else if (s[i + 1] == 'b') base = 2;
        if (base != 10) i += 2;
    }
    // Reading stops at the first character that is no digit of the base: 12ab gives 12, 0x1F gives
    // 1 * 16 + 15 = 31, and 0X1F gives 0 because the prefix must be lower case. The sum is
    // unsigned, so a value too large wraps without signed overflow, and 0 - 5 comes out as -5.
    unsigned result = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        unsigned digit = c >= '0' && c <= '9' ? unsigned(c - '0')
                       : c >= 'a' && c <= 'z' ? unsigned(c - 'a' + 10)
                       : c >= 'A' && c <= 'Z' ? unsigned(c - 'A' + 10) : 99u;
        if (digit >= base) break;
        result = result * base + digit;
    }
    return static_cast<int>(negative ? 0u - result : result);
}

CString TrimmedText(const char* begin, const char* end)
{
    while (begin < end && static_cast<unsigned char>(*begin) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= ' ') --end;
    return CString(begin, static_cast<int>(end - begin));
}

// The name of a section line ("[name]"), or FALSE for any other line.
BOOL SectionLineName(const std::string& line, CString& name)
{
    size_t open = line.find_first_not_of(" \t");
    if (open == std::string::npos || line[open] != '[') return FALSE;
    size_t close = line.rfind(']');
    if (close == std::string::npos || close < open) return FALSE;
    name = TrimmedText(line.data() + open + 1, line.data() + close);
    return TRUE;
}

// The key of a key line ("key=value" or a bare key), or FALSE for a blank or comment line.
BOOL KeyLineName(const std::string& line, CString& key)
{
    size_t eq = line.find('=');
    const char* end = line.data() + (eq == std::string::npos ? line.size() : eq);
    key = TrimmedText(line.data(), end);
    return !key.IsEmpty() && key[0] != ';';
}
}

CLessonIni::CLessonIni(const char* fullPath) : m_path(fullPath ? fullPath : "")
{
    if (m_path.IsEmpty()) return;
    std::vector<char> names(4096);
    DWORD n = 0;
    // A list cut short returns the buffer size less 2, so n + 2 below the size means that it is
    // whole. Otherwise the buffer grows fourfold, from 4096 to 16384 and so on, up to 16 MiB,
    // where the list is taken as it came.
    for (;;) {
        n = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), m_path);
        if (n + 2 < names.size() || names.size() >= (1u << 24)) break;
        names.resize(names.size() * 4);
    }
    for (const char* s = names.data(); s < names.data() + n && *s; s += strlen(s) + 1) {
        if (FindSectionConst(s)) continue;   // the profile functions read the first of the same name
        m_sections.push_back(Section{CString(s), FALSE, {}});
    }
}

CLessonIni::~CLessonIni()
{
    Commit();
}

const CLessonIni::Section* CLessonIni::FindSectionConst(const char* name) const
{
    for (const Section& s : m_sections)
        if (s.name.CompareNoCase(name) == 0) return &s;
    return nullptr;
}

BOOL CLessonIni::HasSection(const char* section) const
{
    return FindSectionConst(section) != nullptr;
}

// Returns the section with its entries read, or null when neither the file nor Put has it. The
// pointer aims into m_sections and is good until Put appends a section.
CLessonIni::Section* CLessonIni::FindSection(const char* name)
{
    Section* s = const_cast<Section*>(FindSectionConst(name));
    if (!s || s->loaded) return s;
    s->loaded = TRUE;
    std::vector<char> text(8192);
    DWORD n = 0;
    for (;;) {
        n = GetPrivateProfileSectionA(s->name, text.data(), static_cast<DWORD>(text.size()), m_path);
        if (n + 2 < text.size() || text.size() >= (1u << 24)) break;
        text.resize(text.size() * 4);
    }
    for (const char* e = text.data(); e < text.data() + n && *e; e += strlen(e) + 1) {
        const char* eq = strchr(e, '=');
        Entry entry;
        entry.key = TrimmedText(e, eq ? eq : e + strlen(e));
        entry.hasValue = eq != nullptr;
        entry.value = eq ? TrimmedText(eq + 1, e + strlen(e)) : CString();
        // The first of two equal keys is kept. RewriteOnce looks for the first key line too, so
        // the value that was read is the one that gets replaced.
        if (entry.key.IsEmpty() || entry.key[0] == ';' || FindEntry(s, entry.key)) continue;
        s->entries.push_back(entry);
    }
    return s;
}

CLessonIni::Entry* CLessonIni::FindEntry(Section* s, const char* key)
{
    for (Entry& e : s->entries)
        if (e.key.CompareNoCase(key) == 0) return &e;
    return nullptr;
}

// Memory is changed first and the queue second, so a read that follows sees the new value before
// the file has it.
void CLessonIni::Put(const char* section, const char* key, const char* value)
{
    Section* s = FindSection(section);
    if (!s) {
        // The section is marked loaded because the file has nothing to read for it. s is taken
        // anew from the vector, whose elements may have moved.
        m_sections.push_back(Section{CString(section), TRUE, {}});
        s = &m_sections.back();
    }
    Entry* e = FindEntry(s, key);
    if (e && e->hasValue && e->value == value) return;
    if (e) {
        e->value = value;
        e->hasValue = TRUE;
    } else {
        s->entries.push_back(Entry{CString(key), CString(value), TRUE});
    }
    for (Pending& p : m_pending)
        if (p.section.CompareNoCase(section) == 0 && p.key.CompareNoCase(key) == 0) {
            p.value = value;
            return;
        }
    m_pending.push_back(Pending{CString(section), CString(key), CString(value)});
}

int CLessonIni::ReadString(const char* section, const char* key, char* buffer, int size, const char* def)
{
    if (!buffer || size <= 0) return 0;
    Section* s = FindSection(section);
    Entry* e = s ? FindEntry(s, key) : nullptr;
    // A bare key without = has an entry but no value and takes the default like a missing one.
    if (e && e->hasValue) {
        lstrcpynA(buffer, Unquoted(e->value), size);
        return static_cast<int>(strlen(buffer));
    }
    if (!def) def = "";
    Put(section, key, def);
    lstrcpynA(buffer, def, size);
    return static_cast<int>(strlen(buffer));
}

void CLessonIni::ReadInt(const char* section, const char* key, int& out, int def)
{
    Section* s = FindSection(section);
    Entry* e = s ? FindEntry(s, key) : nullptr;
    out = e && e->hasValue ? ProfileNumber(e->value, def) : def;
    // The number is put back in plain decimal even when the key exists: with a default of 10, the
    // text 0x0A reads as 10 and Put changes it to 10, while the text 10 is left alone.
    if (out != def) return;
    char text[16];
    snprintf(text, sizeof text, "%ld", static_cast<long>(def));
    Put(section, key, text);
}

void CLessonIni::Commit()
{
    if (m_pending.empty()) return;
    // A file the rewrite does not handle (UTF-16 text) takes the values one by one.
    if (!RewriteOnce())
        for (const Pending& p : m_pending) WritePrivateProfileStringA(p.section, p.key, p.value, m_path);
    // The queue is emptied whether or not the writing succeeded, so the destructor does not try a
    // file again that could not be written.
    m_pending.clear();
}

// The file's lines with the pending values put in: an existing key line takes its new value,
// a new key goes after the last line of its section, a new section goes at the end. FALSE only
// for a file whose text this does not handle; a file that cannot be written is left as it is.
BOOL CLessonIni::RewriteOnce()
{
    CFile file;
    // Failing to open, a length above 64 MiB or a short read also gives FALSE, which sends Commit
    // to the one-by-one calls before anything has been changed here.
    if (!file.Open(m_path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    std::string bytes;
    try {
        ULONGLONG length = file.GetLength();
        if (length > (64u << 20)) return FALSE;
        bytes.resize(static_cast<size_t>(length));
        if (!bytes.empty() && file.Read(&bytes[0], static_cast<UINT>(bytes.size())) != bytes.size()) return FALSE;
        file.Close();
    } catch (const CFileException&) {
        return FALSE;
    }
    if (bytes.size() >= 2 && ((BYTE)bytes[0] == 0xFF && (BYTE)bytes[1] == 0xFE)) return FALSE;
    if (bytes.size() >= 2 && ((BYTE)bytes[0] == 0xFE && (BYTE)bytes[1] == 0xFF)) return FALSE;
    // lower folds A to Z alone, so names with other bytes could miss their line here; such values
    // go to the profile functions.
    for (const Pending& p : m_pending)
        for (const CString* t : {&p.section, &p.key, &p.value})
            for (int i = 0; i < t->GetLength(); ++i)
                if (static_cast<unsigned char>((*t)[i]) >= 0x80) return FALSE;

    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
        size_t nl = bytes.find('\n', at);
        size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
        lines.push_back(bytes.substr(at, end - at));
        at = end;
    }
    const std::string eol = "\r\n";
    // Without an ending on the last line, text added after it would run on in the same line.
    if (!lines.empty() && lines.back().back() != '\n') lines.back() += eol;
    auto body = [](const std::string& line) {
        size_t n = line.size();
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
        return line.substr(0, n);
    };
    auto blank = [](const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; };

    // Where each section's lines are: the first section of a name is the one the profile
    // functions read.
    struct Span { size_t first, last; };
    // first is the header line and last is one past the section's end. A repeated header closes
    // the open section but gets no span, so the lines under it take no values.
    std::map<std::string, Span> spans;
    std::string open;
    auto lower = [](const CString& text) {
        std::string s(static_cast<const char*>(text), text.GetLength());
        for (char& c : s) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        CString name;
        if (!SectionLineName(body(lines[i]), name)) continue;
        if (!open.empty()) spans[open].last = i;
        open.clear();
        std::string key = lower(name);
        if (spans.count(key)) continue;
        spans[key] = Span{i, lines.size()};
        open = key;
    }

    // A key line that takes a new value is replaced; new keys go after the last line of their
    // section that is not blank; sections the file lacks go at the end.
    std::map<size_t, std::string> replaced;
    std::map<size_t, std::string> insertedAfter;   // by the line they follow
    std::vector<std::pair<std::string, std::string>> added;   // new sections: name, lines
    std::map<std::string, std::map<std::string, size_t>> keyLines;
    for (const Pending& p : m_pending) {
        const std::string entry = std::string(static_cast<const char*>(p.key)) + "=" +
                                  static_cast<const char*>(p.value) + eol;
        const std::string section = lower(p.section);
        auto span = spans.find(section);
        if (span == spans.end()) {
            auto it = std::find_if(added.begin(), added.end(), [&](const auto& a) { return lower(CString(a.first.c_str())) == section; });
            if (it == added.end()) {
                added.emplace_back(static_cast<const char*>(p.section), std::string());
                it = added.end() - 1;
            }
            it->second += entry;
            continue;
        }
        auto known = keyLines.find(section);
        if (known == keyLines.end()) {
            std::map<std::string, size_t>& keys = keyLines[section];
            for (size_t i = span->second.first + 1; i < span->second.last; ++i) {
                CString key;
                if (KeyLineName(body(lines[i]), key) && !keys.count(lower(key))) keys[lower(key)] = i;
            }
            known = keyLines.find(section);
        }
        auto line = known->second.find(lower(p.key));
        if (line != known->second.end()) {
            replaced[line->second] = entry;
            continue;
        }
        size_t after = span->second.last;
        while (after > span->second.first + 1 && blank(lines[after - 1])) --after;
        insertedAfter[after - 1] += entry;
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto r = replaced.find(i);
        out += r == replaced.end() ? lines[i] : r->second;
        auto ins = insertedAfter.find(i);
        if (ins != insertedAfter.end()) out += ins->second;
    }
    for (const auto& a : added) out += "[" + a.first + "]" + eol + a.second;

    // The text goes to a copy beside the file, which then takes its place in one move, so a failed
    // write leaves the old file whole. These failures return TRUE to keep Commit from trying the
    // same file value by value.
    CString temp = m_path + ".new";
    CFile copy;
    if (!copy.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return TRUE;
    try {
        if (!out.empty()) copy.Write(out.data(), static_cast<UINT>(out.size()));
        copy.Close();
    } catch (const CFileException&) {
        copy.Abort();
        DeleteFileA(temp);
        return TRUE;
    }
    if (!MoveFileExA(temp, m_path, MOVEFILE_REPLACE_EXISTING)) DeleteFileA(temp);
    return TRUE;
}

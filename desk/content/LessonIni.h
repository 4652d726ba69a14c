// INI access shared by the lesson-set readers.
#pragma once
#include "../../framework/KlString.h"
#include <windows.h>
#include <vector>

// The path as the profile functions must see it: a bare file name would be looked for in the
// Windows folder, so every name is made full first.
CString FullIniPath(const char* path);
// The value of a key without writing anything back; FALSE when the key is missing. Used for the
// tag, so that a file that is not a lesson set is never written to.
BOOL PeekIniString(const char* fullPath, const char* section, const char* key, char* out, int size);
// A name that matches no file is taken relative to the program folder.
CString ResolveAgainstProgramFolder(const char* path);

// A lesson set's INI file read as a whole: the sections present are listed once, each section is
// read once when first asked for, and the defaults that the reads put back (a missing key takes
// the caller's default; an integer equal to its default is written as that number) are kept and
// written in one rewrite of the file by Commit (or the destructor). Reads see the values they
// would see through the profile functions.
class CLessonIni {
public:
    explicit CLessonIni(const char* fullPath);
    ~CLessonIni();
    CLessonIni(const CLessonIni&) = delete;
    CLessonIni& operator=(const CLessonIni&) = delete;

    BOOL HasSection(const char* section) const;
    // Like CConfigStore::ReadIniString: the value, or the default written back for a missing key.
    int ReadString(const char* section, const char* key, char* buffer, int size, const char* def);
    // Like CConfigStore::ReadIniInt: the number, with the default written back when it equals it.
    void ReadInt(const char* section, const char* key, int& out, int def);
    // Writes what the reads put back; the file is rewritten at most once. A file that cannot be
    // written keeps its keys missing, as with the profile functions.
    void Commit();

private:
    struct Entry { CString key; CString value; BOOL hasValue; };
    struct Section { CString name; BOOL loaded; std::vector<Entry> entries; };
    struct Pending { CString section; CString key; CString value; };
    Section* FindSection(const char* name);
    const Section* FindSectionConst(const char* name) const;
    Entry* FindEntry(Section* s, const char* key);
    void Put(const char* section, const char* key, const char* value);
    BOOL RewriteOnce();

    CString m_path;
    std::vector<Section> m_sections;
    std::vector<Pending> m_pending;
};

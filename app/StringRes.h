// The string file (id=text lines, translatable), the built-in string table behind it, and the
// message service that shows a message box for a string id with at most one argument.
#pragma once
#include "../framework/File.h"
#include "../framework/KlString.h"
#include "MessageBoxService.h"

class CWnd;

class CStringRes {
public:
    CStringRes() = default;
    virtual ~CStringRes() = default;

    BOOL Open(const char* path);
    void Close();
    BOOL IsLoaded() const { return m_loaded; }

    // The text of a key: the string file first, then the built-in table (for a decimal key),
    // then the default. TRUE when the file or the table had it.
    BOOL Lookup(CString& out, const char* key, const char* def = nullptr);
    BOOL GetString(CString& out, int id, const char* def = nullptr);

    // The entry of the built-in string table; FALSE when there is none.
    static BOOL GetTableString(int id, CString& out);

private:
    BOOL FindInFile(const char* key, CString& out);

    CStdioFile m_file;
    BOOL m_loaded = FALSE;
};

class CStringResMsg : public CStringRes {
public:
    ~CStringResMsg() override = default;

    using CStringRes::GetString;
    void GetString(int id, CString& out, BOOL tableOnly);

    // In the box installed at start-up; without one, in the system's message box.
    int ShowMessage(const char* text, CWnd* owner, UINT style);
    int MessageById(int id, CWnd* owner, UINT style, BOOL tableOnly);
    int MessageByIdArg(int id, const char* arg, CWnd* owner, UINT style, BOOL tableOnly);

    void SetMessageBoxService(CMessageBoxService* box) { m_pMessageBox = box; }
    CMessageBoxService* GetMessageBoxService() const { return m_pMessageBox; }

private:
    CMessageBoxService* m_pMessageBox = nullptr;
};

// The one string argument put into a text from the string file. The text is data, not a format:
// the first "%s" takes the argument, later ones nothing, "%%" is a percent sign, any other '%'
// stays as it stands.
CString SubstituteArgument(const char* text, const char* arg);

// TRUE when a text from the string file may be the printf format of the arguments named by args,
// one letter each in order: 'd' an int (conversion d or i, an "l" allowed), 'f' a double (f, e, E,
// g or G, an "l" allowed), 's' a text (conversion s). Flags may be given; width and precision of at most two digits, never
// '*'. "%%" is a percent sign; any other '%' makes the text no format.
BOOL IsFormatOf(const char* text, const char* args);
// The arguments formatted by the string file's text when it is a format of them, else by the
// built-in format, which must be one.
CString FormatFromString(const char* text, const char* builtIn, const char* args, ...);

/*
 * Checks the parsing of whole numbers, the joining and splitting of paths, and two string methods
 * on double-byte text. The path and string cases rest on one rule: the second byte of a
 * double-byte character is never read as a character of its own.
 */
#include "PathHelpers.h"
#include <gtest/gtest.h>

TEST(PathHelpers, ParseStrictInt)
{
    // Zero stands both for the text "0" and for refused text, so the result alone does not tell
    // them apart. A leading zero is refused too.
    struct { const char* in; int out; } cases[] = {
        {"12", 12}, {"-3", -3}, {"0", 0}, {"012", 0}, {"12a", 0}, {" 12", 0}, {"", 0}, {nullptr, 0},
    };
    for (auto& c : cases) EXPECT_EQ(c.out, ParseStrictInt(c.in)) << (c.in ? c.in : "NULL");
}

TEST(PathHelpers, MakeFullPath)
{
    struct { const char* base; const char* path; const char* out; } cases[] = {
        {"c:\\prog\\", "SysDat\\a.txt", "c:\\prog\\SysDat\\a.txt"},
        {"c:\\prog\\", "d:\\x.txt", "d:\\x.txt"},
        {"c:\\prog\\", "\\\\server\\share\\x", "\\\\server\\share\\x"},
        {nullptr, "rel.txt", "rel.txt"},
    };
    for (auto& c : cases) {
        CString out = "unchanged";
        MakeFullPath(out, c.base, c.path);
        EXPECT_STREQ(c.out, out) << c.path;
    }
    // A null path leaves the output as it was, while a null base still gives the path itself.
    CString out = "unchanged";
    MakeFullPath(out, "c:\\", nullptr);
    EXPECT_STREQ("unchanged", out);
}

TEST(PathHelpers, FolderAndNamePartsKnowDoubleByteCharacters)
{
    // "\xD5\x5C" is a GBK character whose trail byte is a backslash: it is not a separator.
    ASSERT_EQ(936u, GetACP()) << "tests run in the Chinese code page";
    struct { const char* path; bool folderOk; const char* folder; bool nameOk; const char* name; } cases[] = {
        {"c:\\prog\\keyloom.exe", true, "c:\\prog\\", true, "keyloom.exe"},
        {"c:\\\xD5\x5C\\a.txt", true, "c:\\\xD5\x5C\\", true, "a.txt"},
        {"c:\\dir\\\xD5\x5C", true, "c:\\dir\\", true, "\xD5\x5C"},
        {"c:\\dir\\", true, "c:\\dir\\", false, ""},
        {"nofolder.txt", false, "", false, ""},
    };
    for (auto& c : cases) {
        char folder[MAX_PATH] = "", name[MAX_PATH] = "";
        EXPECT_EQ(c.folderOk, GetFolderPart(c.path, folder) != FALSE) << c.path;
        // The buffer is compared only after success; what it holds after a failure is left open.
        if (c.folderOk) { EXPECT_STREQ(c.folder, folder) << c.path; }
        EXPECT_EQ(c.nameOk, GetFileNamePart(c.path, name) != FALSE) << c.path;
        if (c.nameOk) { EXPECT_STREQ(c.name, name) << c.path; }
    }
}

TEST(StringClass, LowerCaseLeavesDoubleByteCharactersAlone)
{
    // The trail byte 0x41 ('A') of a GBK character must not be lower-cased.
    CString s("C:\\PROG\\\x81\x41X.EXE");
    s.MakeLower();
    EXPECT_STREQ("c:\\prog\\\x81\x41x.exe", s);
    // The backslash at index 7 is the trail byte of the character begun at 6, so the last
    // separator is at 5.
    EXPECT_EQ(5, CString("a\\b\\c\\\x81\\d").ReverseFind('\\'));
}

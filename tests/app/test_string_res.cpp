/*
 * Checks how program texts are looked up by number or key: first in a "key=text" file written to a
 * temporary directory, then in a table built into the program, then in the caller's default. Small
 * case tables drive most checks, and every test compares the text or the result it gets with a
 * fixed expectation. The later tests turn to what is done with a text once it is found:
 * SubstituteArgument fills in %s without treating the text as a printf format, and IsFormatOf
 * decides whether a text may serve as a format before FormatFromString prints with it.
 */
#include "StringRes.h"
#include "TempDir.h"
#include <gtest/gtest.h>

namespace {
// One whole file content, the key sought in it and the outcome. `text` is checked on a miss too,
// where it is the fallback given to the call.
struct LookupCase {
    const char* file;
    const char* key;
    bool found;
    const char* text;
};

// 52004 has a built-in text ("Login"-like) in the program's table; 99999 has none.
const LookupCase kLookups[] = {
    {"type=English\r\n52004=Login\r\n", "52004", true, "Login"},
    {"type=English\r\n  52004 =Login\r\n", "52004", true, "Login"},
    {"type=English\r\n\t= 52004\t= Log in\r\n", "52004", true, " Log in"},
    {"type=English\r\n52004=first\r\n52004=second\r\n", "52004", true, "first"},
    {"type=English\r\n52004=one\\ntwo\\Nthree\r\n", "52004", true, "one\r\ntwo\r\nthree"},
    {"type=English\r\n52004=a=b\r\n", "52004", true, "a=b"},
    {"type=English\r\nTYPE=upper\r\n", "Type", true, "English"},
    {"type\r\n", "type", true, ""},
    {"type=\r\n", "type", true, ""},
    {"type=English\r\n\r\n\r\n99999=x\r\n", "99999", true, "x"},
    {"type=English\r\n'99999=commented\r\n", "99999", false, "fallback"},
    {"type=English\r\n", "notanumber", false, "fallback"},
};
}

// Example: in "\t= 52004\t= Log in" blanks and a '=' before the key are skipped, and so are blanks
// after the key, but the text keeps its leading blank: " Log in". The first of two equal keys
// wins, keys match in either case, a second '=' belongs to the text, and a key with nothing after
// it is found with an empty text.
TEST(StringRes, LookupFollowsTheFileRules)
{
    for (const LookupCase& c : kLookups) {
        TempDir dir;
        CStringRes res;
        ASSERT_TRUE(res.Open(dir.write("s.txt", c.file).c_str())) << c.file;
        CString out;
        EXPECT_EQ(c.found, res.Lookup(out, c.key, "fallback") != FALSE) << c.file;
        EXPECT_STREQ(c.text, out) << c.file;
    }
}

TEST(StringRes, FileFirstThenBuiltInThenDefault)
{
    TempDir dir;
    CStringRes res;
    CString out;
    // Before a file is open only the caller's default is given.
    EXPECT_FALSE(res.GetString(out, 128, "dflt"));
    // 128 has a built-in text, "Keyloom", yet it is not given here: the built-in table joins in
    // only once a file is open.
    EXPECT_STREQ("dflt", out);

    ASSERT_TRUE(res.Open(dir.write("s.txt", "type=x\n128=From file\n").c_str()));
    EXPECT_TRUE(res.GetString(out, 128));
    EXPECT_STREQ("From file", out);
    // A commented line does not hide the built-in entry.
    ASSERT_TRUE(res.Open(dir.write("t.txt", "type=x\n'128=From file\n").c_str()));
    // Opening t.txt also replaces what s.txt held, or the answer would still be "From file".
    EXPECT_TRUE(res.GetString(out, 128));
    EXPECT_STREQ("Keyloom", out);
    // FALSE means that neither file nor table has the number; `out` is filled all the same.
    EXPECT_FALSE(res.GetString(out, 99999, "none"));
    EXPECT_STREQ("none", out);
}

TEST(StringRes, OpenRefusesMissingFiles)
{
    TempDir dir;
    CStringRes res;
    EXPECT_FALSE(res.Open(dir.file("missing.txt").c_str()));
    EXPECT_FALSE(res.IsLoaded());
}

TEST(StringRes, LongLinesAreReadInPieces)
{
    // A line longer than the read buffer continues as further lines; a key hidden in the
    // continuation is found there, as a line of its own.
    std::string tail = "52004=hidden";
    // "99998=" takes 6 bytes and the 2041 x's bring the piece to exactly 2047, so the next piece
    // starts at "52004=hidden".
    std::string line = "99998=" + std::string(2047 - 6, 'x') + tail + "\n";
    TempDir dir;
    CStringRes res;
    ASSERT_TRUE(res.Open(dir.write("s.txt", "type=x\n" + line).c_str()));
    CString out;
    ASSERT_TRUE(res.Lookup(out, "99998"));
    EXPECT_EQ(2047 - 6, out.GetLength());
    ASSERT_TRUE(res.Lookup(out, "52004"));
    EXPECT_STREQ("hidden", out);
}

TEST(StringResMsg, BuiltInTableBeforeTheFileOpens)
{
    CStringResMsg msg;
    CString out;
    // FALSE lets the file take part, but none is open, so the table answers.
    msg.GetString(51050, out, FALSE);
    EXPECT_STREQ("Failed to load the in addition DLL, continue loading?(Y/N)", out);
    msg.GetString(160, out, FALSE);
    EXPECT_STREQ("Quillet.dll", out);
}

TEST(StringResMsg, TableOnlyIgnoresTheFile)
{
    TempDir dir;
    CStringResMsg msg;
    ASSERT_TRUE(msg.Open(dir.write("s.txt", "type=x\n50001=other.dat\n").c_str()));
    CString out;
    // Both sources know 50001: TRUE takes the table's "user.dat", FALSE the file's "other.dat".
    msg.GetString(50001, out, TRUE);
    EXPECT_STREQ("user.dat", out);
    msg.GetString(50001, out, FALSE);
    EXPECT_STREQ("other.dat", out);
}

// The first %s takes the argument, a further %s becomes empty, and %% becomes a single %. Other
// conversions are copied as they stand, so %n or %d never reads an argument that was not passed. A
// % inside the argument is not expanded, and a null argument counts as empty.
TEST(SubstituteArgument, TextIsDataNotAFormat)
{
    struct { const char* text; const char* arg; const char* out; } cases[] = {
        {"Cannt find file %s , please reintall it.", "C:\\a.dat", "Cannt find file C:\\a.dat , please reintall it."},
        {"no placeholder", "x", "no placeholder"},
        {"%s and %s", "a", "a and "},
        {"100%% sure %s", "x", "100% sure x"},
        {"%d %n %x %s", "arg", "%d %n %x arg"},
        {"ends with %", "x", "ends with %"},
        {"%s", "%s%n%d", "%s%n%d"},
        {"%s", nullptr, ""},
    };
    for (auto& c : cases) EXPECT_STREQ(c.out, SubstituteArgument(c.text, c.arg)) << c.text;
}

// `args` has one letter per value passed: d for an int, f for a double, s for a text. %ld passes
// as d because long and int have the same size on Windows, while %lld would read more bytes than
// were given.
TEST(IsFormatOf, OnlyTheConversionsExpectedInTheirOrder)
{
    struct { const char* text; const char* args; BOOL ok; } cases[] = {
        {"%d Chars", "d", TRUE}, {"% 3d CPM/min", "d", TRUE}, {"%-05i", "d", TRUE}, {"%.2f %%", "f", TRUE},
        {"%lf %e %G", "fff", TRUE}, {"%ld ( %ld error * %ld )", "ddd", TRUE}, {"%.1f%% of %d", "fd", TRUE},
        {"100%% sure", "", TRUE}, {"%99d", "d", TRUE},
        // Not the numbers given.
        {"%s Chars", "d", FALSE}, {"%d", "f", FALSE}, {"%f", "d", FALSE}, {"%x", "d", FALSE}, {"%c", "d", FALSE},
        {"%n", "d", FALSE}, {"%p", "d", FALSE}, {"Chars", "d", FALSE}, {"%d %d", "d", FALSE}, {"%d", "dd", FALSE},
        {"%f %d", "df", FALSE},
        // Texts.
        {"Size %d KB, Date: %s.", "ds", TRUE}, {"Time:%dmin  %-20s", "ds", TRUE}, {"%s", "d", FALSE},
        {"%d %s", "dd", FALSE}, {"%ls", "s", FALSE}, {"%S", "s", FALSE}, {"%s %s", "s", FALSE},
        // Sizes, lengths and arguments of their own.
        {"%*d", "d", FALSE}, {"%.*f", "f", FALSE}, {"%100d", "d", FALSE}, {"%.100f", "f", FALSE},
        {"%lld", "d", FALSE}, {"%hd", "d", FALSE}, {"%I64d", "d", FALSE}, {"%Lf", "f", FALSE}, {"%1$d", "d", FALSE},
        {"50%", "", FALSE}, {"50% off", "", FALSE}, {nullptr, "d", FALSE},
    };
    for (auto& c : cases) EXPECT_EQ(c.ok, IsFormatOf(c.text, c.args)) << (c.text ? c.text : "null") << " / " << c.args;
    // The first format is used only if it fits "d"; otherwise the second one prints. With "%s
    // Zeichen" the 7 would be read as an address.
    EXPECT_STREQ("7 Zeichen", FormatFromString("%d Zeichen", "%d Chars", "d", 7));
    EXPECT_STREQ("7 Chars", FormatFromString("%s Zeichen", "%d Chars", "d", 7));
}

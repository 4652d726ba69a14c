/*
 * Runs the file and string classes on real input and checks the exact text, counts and errors that
 * come back. A case that needs a file makes its own TempDir, writes the bytes there and opens them
 * by full path, so no state passes between cases and their order is free. The string case works in
 * memory.
 */
#include "File.h"
#include "KlString.h"
#include "TempDir.h"
#include <gtest/gtest.h>

TEST(StdioFile, TextModeReadsCrLfAsLf)
{
    TempDir dir;
    // The bare CR and the last line without an ending have to come through unchanged; the CRLF
    // pairs shrink to LF.
    std::string path = dir.write("t.txt", "ab\r\ncd\r\n\r\nlone\rcr\nend");
    CStdioFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    const char* expected[] = {"ab\n", "cd\n", "\n", "lone\rcr\n", "end"};
    char line[64];
    for (const char* e : expected) {
        ASSERT_NE(nullptr, f.ReadString(line, sizeof line));
        EXPECT_STREQ(e, line);
    }
    EXPECT_EQ(nullptr, f.ReadString(line, sizeof line));
    // Reading again from the start after a seek gives the same first line.
    f.SeekToBegin();
    CString first;
    ASSERT_TRUE(f.ReadString(first));
    EXPECT_STREQ("ab", first);
}

TEST(StdioFile, ShortBufferSplitsLines)
{
    TempDir dir;
    std::string path = dir.write("t.txt", "abcdefgh\n");
    CStdioFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    // Four bytes hold three characters and the terminator, so nine characters come back as 3 + 3 +
    // 3.
    char line[4];
    const char* pieces[] = {"abc", "def", "gh\n"};
    for (const char* p : pieces) {
        ASSERT_NE(nullptr, f.ReadString(line, sizeof line));
        EXPECT_STREQ(p, line);
    }
}

TEST(File, ErrorsThrowAndOpenReports)
{
    TempDir dir;
    CFile f;
    CFileException error(CFileException::none);
    EXPECT_FALSE(f.Open(dir.file("missing.bin").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);

    std::string path = dir.write("ro.bin", "data");
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    EXPECT_THROW(f.Write("x", 1), CFileException);
    char buf[8];
    // The refused write must not have moved the position: all four bytes are still ahead.
    EXPECT_EQ(4u, f.Read(buf, sizeof buf));
    EXPECT_EQ(0u, f.Read(buf, sizeof buf));
    f.Close();

    ASSERT_TRUE(f.Open(dir.file("new.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite));
    f.Write("12345678", 8);
    f.SetLength(3);
    EXPECT_EQ(3u, f.GetLength());
}

TEST(String, BasicsAndDoubleByteSearch)
{
    CString s;
    s.Format("%s-%d", "ab", 42);
    EXPECT_STREQ("ab-42", s);
    EXPECT_STREQ("b-4", s.Mid(1, 3));
    EXPECT_STREQ("42", s.Right(2));
    EXPECT_STREQ("", s.Left(-1));
    // The GBK character 0x95 0x5C carries a backslash as its trail byte.
    CString path("a\\\x95\x5C" "b");
    // Byte offsets: a is 0, the real backslash 1, the two-byte character 2 and 3, b 4. A plain
    // byte search would answer 3.
    EXPECT_EQ(1, path.ReverseFind('\\'));
    EXPECT_EQ(-1, path.Find('\\', 2));
    EXPECT_EQ(4, path.Find("b"));
}

/*
 * Drives CTypingContent through its sources of text, which are test texts, keyboard and
 * input-method lessons, generated words, random characters and free typing, and through the
 * judging of strokes. A test first loads content, which sets the text and its type, then sends
 * keys and compares result codes, typed count and correct count. In an input-method lesson a
 * stroke passes TypeImeCode before TypeKey, and the code letters gathered so far stay in the
 * object between calls. Lessons, code tables and word lists come from fixtures or from files
 * written to a temporary folder.
 */
#include "LessonTestUtil.h"
#include "desk/content/TypingContent.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::string Utf16File(const std::wstring& text)
{
    std::string b("\xFF\xFE", 2);
    for (wchar_t c : text) { b += static_cast<char>(c & 0xFF); b += static_cast<char>(c >> 8); }
    return b;
}

// Loads text (no line feeds) as a test text typed as written.
void UseText(CTypingContent& c, const TempDir& dir, const std::wstring& text)
{
    // A failed ASSERT leaves only this helper; the calling test goes on with whatever was loaded.
    ASSERT_TRUE(c.m_testFile.Load(dir.write("text.txt", Utf16File(text)).c_str()));
    CString title;
    ASSERT_NE(nullptr, c.LoadTestText(static_cast<int>(text.size()), TESTTEXT_AS_WRITTEN, title));
    // The reader drops line feeds, so a text that holds one would already differ here.
    ASSERT_EQ(text, std::wstring(c.GetText()));
}

std::wstring Typed(const CTypingContent& c) { return std::wstring(c.GetTyped(), c.GetTypedCount()); }

void AttachUsTables(CTypingContent& c, KeyLayout& us)
{
    // The layout belongs to the caller. The tests declare it before the content object, so it is
    // destroyed after the object that was given its tables.
    BuildUsLayout(us);
    c.m_kbFile.SetLayoutTables(us.MainBlock(), us.NumericPad(), MainBlockKeyCount(us.Header), KEY_PAD_KEYS);
}

// The input-method set of the fixtures with lesson 0 ("中国a人空") in order from its start.
void UseImeLesson(CTypingContent& c, const TempDir& dir)
{
    // The .cod file is copied into the same folder because OpenLessonFile gets only the path of
    // the .itf file; the check of m_bOwnCodeFile below shows that the codes were found.
    std::string itf = CopyFixture(dir, "ime_basic.itf");
    CopyFixture(dir, "ime_basic.cod");
    c.SetRandomSource(ZeroRandom);
    BOOL keyboard = TRUE;
    CString layout, name;
    ASSERT_TRUE(c.OpenLessonFile(itf.c_str(), &keyboard, layout));
    ASSERT_FALSE(keyboard);
    ASSERT_TRUE(c.m_bOwnCodeFile);
    ASSERT_NE(nullptr, c.LoadImeLesson(0, name, 5, FALSE));
    ASSERT_EQ(std::wstring(L"中国a人空"), std::wstring(c.GetText()));
    ASSERT_EQ(CONTENT_IME_LESSON, c.GetContentType());
}

// One keystroke the way the desk hands it on: code input first, judging unless composing.
char Stroke(CTypingContent& c, WCHAR key, char* remaining = nullptr)
{
    char scratch[CODE_LETTERS_ROOM];
    // The key goes in by address because the last letter of a code turns it into the character:
    // after k, h, k it is 中 that TypeKey judges. A wrong last letter stays as it was typed and is
    // judged as that letter.
    int r = c.TypeImeCode(&key, remaining ? remaining : scratch);
    if (r == TYPE_COMPOSING) return 'C';
    WCHAR expected = 0;
    int pos = 0;
    return static_cast<char>('0' + c.TypeKey(key, &expected, &pos));
}

std::string g_moduleWords;
// Notes down each word it is asked for, so a test can check the lookups and their order. It
// returns the number of codes, and has none for 中国人, which makes the shorter 中国 the longest match.
int QUILLET_CALL FakeGetWordCode(const char* word, char* codes, int)
{
    g_moduleWords += std::string(word) + "|";
    if (std::string(word) == Gbk(L"中")) { strcpy(codes, "khk"); return 1; }
    if (std::string(word) == Gbk(L"中国")) { strcpy(codes, "khlg"); return 1; }
    return 0;
}
}

// The result digits are 0 for go on, 1 for text complete and 2 for a Backspace at the very start.
// Completion depends on the position and not on correctness: for 中文, the wrong x at the second
// place gives 1, Backspace takes it back with 0, and 文 gives 1 again.
TEST(TypingContent, JudgesKeySequences)
{
    ASSERT_EQ(936u, GetACP());
    TempDir dir;
    struct Case {
        const wchar_t* text; const wchar_t* keys; BOOL backspace; BOOL errorKey;
        const char* results; int pos; int correct; const wchar_t* typed;
    } cases[] = {
        {L"abc", L"abc", 1, 1, "001", 3, 3, L"abc"},
        {L"abc", L"axc", 1, 1, "001", 3, 2, L"axc"},
        {L"abc", L"axbc", 1, 0, "0001", 3, 3, L"abc"},        // the wrong key is rejected
        {L"abc", L"ab\b", 1, 1, "000", 1, 1, L"a"},           // over a correct character
        {L"abc", L"ax\b", 1, 1, "000", 1, 1, L"a"},           // over a wrong one
        {L"abc", L"\ba", 1, 1, "20", 1, 1, L"a"},
        {L"abc", L"ab\b", 0, 1, "000", 2, 2, L"ab"},          // Backspace not allowed
        {L"ab", L"abx", 1, 1, "011", 2, 2, L"ab"},            // nothing stored past the end
        {L"中a文", L"中a文", 1, 1, "001", 3, 3, L"中a文"},     // a double-byte character is one
        {L"中文", L"中x\b文", 1, 1, "0101", 2, 2, L"中文"},
    };
    for (const Case& k : cases) {
        CTypingContent c;
        UseText(c, dir, k.text);
        c.m_bAllowBackspace = k.backspace;
        c.m_bAllowErrorKey = k.errorKey;
        std::string results;
        for (const wchar_t* p = k.keys; *p; ++p) {
            // Both start with values that no case expects, so a call that failed to set the
            // position would show.
            WCHAR expected = 0xFFFF;
            int pos = -1;
            results += static_cast<char>('0' + c.TypeKey(*p, &expected, &pos));
            EXPECT_EQ(c.GetTypedCount(), pos);
        }
        EXPECT_EQ(k.results, results) << "keys of " << Gbk(k.keys);
        EXPECT_EQ(k.pos, c.GetTypedCount()) << Gbk(k.keys);
        EXPECT_EQ(k.correct, c.GetCorrectCount()) << Gbk(k.keys);
        EXPECT_EQ(std::wstring(k.typed), Typed(c)) << Gbk(k.keys);
        // The typed text stays zero-terminated after each run, also when Backspace has shortened
        // it, as in ab and Backspace, where index 1 must hold 0 again.
        EXPECT_EQ(0, c.GetTyped()[c.GetTypedCount()]);
    }
}

TEST(TypingContent, ARejectedKeyStillReportsTheExpectedCharacter)
{
    TempDir dir;
    CTypingContent c;
    UseText(c, dir, L"ab");
    c.m_bAllowErrorKey = FALSE;
    WCHAR expected = 0;
    int pos = -1;
    EXPECT_EQ(TYPE_CONTINUE, c.TypeKey(L'x', &expected, &pos));
    EXPECT_EQ(L'a', expected);
    EXPECT_EQ(0, pos);
    // The character reported is the one the key was judged against, so an accepted a gives a and
    // not the b that comes next.
    EXPECT_EQ(TYPE_CONTINUE, c.TypeKey(L'a', &expected, &pos));
    EXPECT_EQ(L'a', expected);
    EXPECT_EQ(TYPE_CONTINUE, c.TypeKey(8, &expected, &pos));
    EXPECT_EQ(L'a', expected);                      // Backspace: the character at the new position
}

TEST(TypingContent, FreeTypingFillsTheBufferAndSavesIt)
{
    TempDir dir;
    struct { int capacity; const wchar_t* keys; BOOL backspace; const char* results; const wchar_t* typed; } cases[] = {
        {3, L"abcd", 1, "0001", L"abc"},
        {3, L"\ba\b\b", 1, "2002", L""},
        {3, L"ab\b", 0, "000", L"ab"},
    };
    // Free typing reports completion one key later than a given text does. With room for 3, the
    // keys a, b and c all return 0, and only d, which no longer fits and is not stored, returns 1.
    for (auto& k : cases) {
        CTypingContent c;
        ASSERT_NE(nullptr, c.StartFreeTyping(k.capacity));
        c.m_bAllowBackspace = k.backspace;
        std::string results;
        for (const wchar_t* p = k.keys; *p; ++p) {
            // Starts at 1 so that the 0 found afterwards proves the call cleared it: free typing
            // has no expected character.
            WCHAR expected = 1;
            results += static_cast<char>('0' + c.TypeKey(*p, &expected, nullptr));
            EXPECT_EQ(0, expected);
        }
        EXPECT_EQ(k.results, results);
        EXPECT_EQ(std::wstring(k.typed), Typed(c));
        EXPECT_EQ(0, c.GetCorrectCount());
    }
    CTypingContent c;
    // A capacity above CONTENT_MAX_CHARS is cut down to it, not refused.
    ASSERT_NE(nullptr, c.StartFreeTyping(30000));
    EXPECT_EQ(CONTENT_FREE_TYPING, c.GetContentType());
    EXPECT_EQ(CONTENT_MAX_CHARS, c.GetLength());
    EXPECT_TRUE(c.IsEnglish());
    // Fills the buffer up to its last place. The 中 that follows still fits, so it returns
    // TYPE_CONTINUE, and one such character is enough to end IsEnglish. Both output pointers may
    // be null.
    for (int i = 0; i < CONTENT_MAX_CHARS - 1; ++i) ASSERT_EQ(TYPE_CONTINUE, c.TypeKey(L'a' + i % 26, nullptr, nullptr));
    EXPECT_EQ(TYPE_CONTINUE, c.TypeKey(L'中', nullptr, nullptr));
    EXPECT_FALSE(c.IsEnglish());
    EXPECT_EQ(TYPE_COMPLETE, c.TypeKey(L'x', nullptr, nullptr));
    EXPECT_EQ(CONTENT_MAX_CHARS, c.GetTypedCount());

    CTypingContent s;
    s.StartFreeTyping(CONTENT_MAX_CHARS);
    for (WCHAR k : std::wstring(L"ab\rc")) s.TypeKey(k, nullptr, nullptr);
    std::string path = dir.file("free.txt");
    ASSERT_TRUE(s.SaveTypedText(path.c_str()));
    // A typed return is saved as CR LF, so 4 typed characters become 5, which with the mark make
    // 12 bytes. The length is given because of the zero bytes, and the literal is split because
    // the a would otherwise be read as part of the hex escape before it.
    EXPECT_EQ(std::string("\xFF\xFE" "a\0b\0\r\0\n\0c\0", 12), TempDir::read(path));
    EXPECT_FALSE(s.SaveTypedText(dir.file("no\\folder\\free.txt").c_str()));
    EXPECT_FALSE(s.SaveTypedText("Z:\\dev\\full"));     // opens, and the write fails: a full disk
}

TEST(TypingContent, JudgesInputMethodCodeSequences)
{
    TempDir dir;
    // Codes: 中 khk, 国 lgyi, a typed as it is, 人 w, 空 has no letters. C = taken as a code
    // letter; digits are TypeKey's results.
    struct { BOOL backspace; BOOL errorKey; const wchar_t* keys; const char* results; int pos; int correct; } cases[] = {
        {1, 1, L"khklgyiawx", "CC0CCC0001", 5, 4},
        {1, 1, L"khx", "CC0", 1, 0},                 // a wrong last letter is judged as typed
        {1, 0, L"khxkhk", "CC0CC0", 1, 1},           // ... and rejected when wrong keys are not allowed
        {1, 1, L"kh\bhk", "CCCC0", 1, 1},            // Backspace inside the code
        {1, 1, L"k\r", "C0", 1, 0},                  // Enter drops the letters and is judged
        {0, 1, L"k\bhk", "C0C0", 1, 1},              // a Backspace not allowed is ignored
        {1, 1, L"\b", "2", 0, 0},
    };
    // Follow khklgyiawx: k and h are taken and the second k completes 中; l, g, y are taken and i
    // completes 国; a and w are judged at once. The x at 空 is wrong but fills the last place, so it
    // returns 1 with 5 typed and 4 correct.
    for (auto& k : cases) {
        CTypingContent c;
        UseImeLesson(c, dir);
        c.m_bAllowBackspace = k.backspace;
        c.m_bAllowErrorKey = k.errorKey;
        std::string results;
        for (const wchar_t* p = k.keys; *p; ++p) results += Stroke(c, *p);
        EXPECT_EQ(k.results, results) << Gbk(k.keys);
        EXPECT_EQ(k.pos, c.GetTypedCount()) << Gbk(k.keys);
        EXPECT_EQ(k.correct, c.GetCorrectCount()) << Gbk(k.keys);
    }
    // Backspace inside the code gives the letters still to type.
    CTypingContent c;
    UseImeLesson(c, dir);
    char remaining[CODE_LETTERS_ROOM] = "?";
    Stroke(c, L'k');
    Stroke(c, L'h');
    // After k and h, Backspace takes the h back, so of khk the letters hk are still to come. That
    // stroke counts as composing and never reaches TypeKey.
    EXPECT_EQ('C', Stroke(c, 8, remaining));
    EXPECT_STREQ("hk", remaining);
}

TEST(TypingContent, CodeLettersNeverOverflow)
{
    TempDir dir;
    // Rejected keys on a character without letters, and on one with letters.
    CTypingContent c;
    UseImeLesson(c, dir);
    c.m_bAllowErrorKey = FALSE;
    for (WCHAR k : std::wstring(L"khklgyiaw")) Stroke(c, k);
    ASSERT_EQ(4, c.GetTypedCount());                // at 空, which has no code letters
    // A character without letters must not collect any: each q goes straight to judging and is
    // rejected, so the letter count stays 0 however often it is pressed.
    for (int i = 0; i < 100; ++i) EXPECT_EQ('0', Stroke(c, L'q'));
    EXPECT_EQ(0, c.m_nTypedCodeLen);
    EXPECT_EQ(4, c.GetTypedCount());
    CTypingContent d;
    UseImeLesson(d, dir);
    d.m_bAllowErrorKey = FALSE;
    // Here the character has the code khk, so letters can be collected; the count must stay below
    // the size of the letter buffer through a hundred wrong strokes.
    for (int i = 0; i < 100; ++i) Stroke(d, L'q');
    EXPECT_LT(d.m_nTypedCodeLen, CODE_LETTERS_ROOM);
    EXPECT_EQ(0, d.GetTypedCount());

    // A game that finds its own target: the position judging spends the letters, and strokes
    // beyond the text neither read nor write past it.
    CTypingContent g;
    UseImeLesson(g, dir);
    WCHAR key = L'k';
    // Leaves one letter pending, so that the zero after TypeAtPosition shows that judging by
    // position clears it. A null pointer for the remaining letters is allowed.
    EXPECT_EQ(TYPE_COMPOSING, g.TypeImeCode(&key, nullptr));
    int count = 0;
    EXPECT_EQ(TYPE_CONTINUE, g.TypeAtPosition(0, &count));
    EXPECT_EQ(0, g.m_nTypedCodeLen);
    for (int i = 0; i < 40; ++i) {
        key = L'a' + i % 26;
        int r = g.TypeImeCode(&key, nullptr);
        if (r != TYPE_COMPOSING) g.TypeAtPosition(-1, &count);
        EXPECT_LT(g.m_nTypedCodeLen, CODE_LETTERS_ROOM);
    }
    // TypeAtPosition moves the typed count on even past the five characters of the lesson. Code
    // that reads at the typed count therefore has to cope with a position beyond the end:
    // GetCharAt gives 0 and GetNextCharNarrow fails.
    EXPECT_GT(g.GetTypedCount(), g.GetLength());
    EXPECT_EQ(0, g.GetCharAt(g.GetTypedCount()));
    BYTE next = 1;
    EXPECT_FALSE(g.GetNextCharNarrow(&next, nullptr, nullptr));
}

TEST(TypingContent, CodeInputAppliesOnlyToInputMethodLessonsWithTheirOwnCodes)
{
    TempDir dir;
    CTypingContent c;
    UseText(c, dir, L"中国");
    WCHAR key = L'k';
    // A test text has no codes of its own, so the key comes back unchanged and is to be judged as
    // typed.
    EXPECT_EQ(IMECODE_JUDGE, c.TypeImeCode(&key, nullptr));
    EXPECT_EQ(L'k', key);
    c.StartFreeTyping(10);
    EXPECT_EQ(IMECODE_NOT_APPLIED, c.TypeImeCode(&key, nullptr));
    CTypingContent i;
    UseImeLesson(i, dir);
    // A Backspace that is not allowed is left alone by code input even in a lesson with codes.
    // Stroke then passes it to TypeKey, which ignores it, and the letters already taken are kept.
    i.m_bAllowBackspace = FALSE;
    key = 8;
    EXPECT_EQ(IMECODE_NOT_APPLIED, i.TypeImeCode(&key, nullptr));
}

TEST(TypingContent, CodeTipsFromTheOwnTable)
{
    TempDir dir;
    CTypingContent c;
    ASSERT_TRUE(c.LoadCodeTable(CopyFixture(dir, "tips.ct").c_str()));
    EXPECT_STREQ("tips", c.m_strCodeTableName);
    EXPECT_EQ(L'k', c.m_keyMapKeys[0]);
    EXPECT_EQ(L'人', c.m_keyMapChars[3]);
    UseText(c, dir, L"中国人x国人工");
    struct { int pos; BOOL wordTips; BOOL map; BOOL result; const wchar_t* phrase; std::string codes; } cases[] = {
        {0, 1, 0, 1, L"中国人", "klw kl"},     // the longest phrase with a code wins
        {0, 0, 0, 1, L"中", "khk"},            // word tips off: only the first character
        {0, 0, 1, 1, L"中", Gbk(L"口目口")},    // letters shown as the key map's characters
        {0, 1, 1, 1, L"中国人", Gbk(L"口田人")}, // ... up to the first one without a map entry
        {3, 1, 0, 0, L"", ""},                 // a single-byte character has no tip
        {4, 1, 0, 1, L"国", "lgyi"},
        {5, 1, 0, 1, L"人", "w"},              // the record after ASCII text on its line
        {6, 1, 0, 1, L"", ""},                 // the last line had no line feed
        {7, 1, 0, 0, L"", ""},                 // the end of the text
    };
    // With the key map on, letters are replaced one by one: k, l, w of "klw kl" become 口田人, and
    // the space has no entry, so the second code is dropped. At 工 the call succeeds with an empty
    // phrase, while a single-byte character or the end of the text makes it fail.
    for (auto& k : cases) {
        // Setting the position directly avoids typing up to it; the tip depends on the text from
        // here on.
        c.m_nPos = k.pos;
        char codes[CODETIP_CODES_ROOM] = "?";
        WCHAR phrase[CODETIP_PHRASE_ROOM] = L"?";
        int codeLen = -1, phraseLen = -1;
        EXPECT_EQ(k.result, c.GetCodeTip(codes, &codeLen, phrase, &phraseLen, k.wordTips, k.map)) << k.pos;
        if (!k.result) continue;
        EXPECT_EQ(std::wstring(k.phrase), std::wstring(phrase, phraseLen)) << k.pos;
        EXPECT_EQ(k.codes, std::string(codes)) << k.pos;
        // codeLen counts bytes and not characters: 口目口 is 6. phraseLen counts characters.
        EXPECT_EQ(static_cast<int>(k.codes.size()), codeLen) << k.pos;
    }
    // Code tips switched off give nothing.
    c.m_bCodeTips = FALSE;
    c.m_nPos = 0;
    char codes[CODETIP_CODES_ROOM];
    WCHAR phrase[CODETIP_PHRASE_ROOM];
    int codeLen = -1, phraseLen = -1;
    // Switched-off tips still return TRUE, so a caller must look at phraseLen to know whether
    // there is a tip.
    EXPECT_TRUE(c.GetCodeTip(codes, &codeLen, phrase, &phraseLen, TRUE, FALSE));
    EXPECT_EQ(0, phraseLen);
}

TEST(TypingContent, CodeTablesInOtherShapes)
{
    TempDir dir;
    CTypingContent c;
    // UTF-16 with its mark; a key map that never closes ends with the text.
    ASSERT_TRUE(c.LoadCodeTable(CopyFixture(dir, "tips_utf16.ct").c_str()));
    UseText(c, dir, L"中");
    char codes[CODETIP_CODES_ROOM];
    WCHAR phrase[CODETIP_PHRASE_ROOM];
    int codeLen = 0, phraseLen = 0;
    ASSERT_TRUE(c.GetCodeTip(codes, &codeLen, phrase, &phraseLen, TRUE, FALSE));
    EXPECT_STREQ("khk", codes);
    EXPECT_TRUE(c.LoadCodeTable(dir.write("open.ct", "[kk").c_str()));
    EXPECT_TRUE(c.LoadCodeTable(dir.write("open2.ct", "[").c_str()));
    // What follows the opening bracket belongs to the key map, so no code text is left over.
    EXPECT_EQ(0, c.m_nCodeTextLen);
    // A missing table keeps the one loaded.
    ASSERT_TRUE(c.LoadCodeTable(CopyFixture(dir, "tips.ct").c_str()));
    EXPECT_FALSE(c.LoadCodeTable(dir.file("none.ct").c_str()));
    EXPECT_STREQ("tips", c.m_strCodeTableName);
}

TEST(TypingContent, CodeTipsFromTheCodeModule)
{
    TempDir dir;
    CTypingContent c;
    c.m_pfnGetWordCode = FakeGetWordCode;
    c.m_bUseCodeModule = TRUE;
    UseText(c, dir, L"中国人");
    char codes[CODETIP_CODES_ROOM];
    WCHAR phrase[CODETIP_PHRASE_ROOM];
    int codeLen = 0, phraseLen = 0;
    // The list of words is global and outlives a test, so it is emptied right before the call that
    // is checked.
    g_moduleWords.clear();
    ASSERT_TRUE(c.GetCodeTip(codes, &codeLen, phrase, &phraseLen, TRUE, FALSE));
    EXPECT_EQ(std::wstring(L"中国"), std::wstring(phrase, phraseLen));
    EXPECT_STREQ("khlg", codes);
    // The lookups grow by one character from the current position, and the last one that had a
    // code wins. 中国人 is still asked for after 中国 was found.
    EXPECT_EQ(Gbk(L"中|中国|中国人|"), g_moduleWords);
}

TEST(TypingContent, LoadsKeepTheirLimitsAndAFailedLoadKeepsTheContent)
{
    TempDir dir;
    KeyLayout us;
    CTypingContent c;
    AttachUsTables(c, us);
    BOOL keyboard = FALSE;
    CString layout, name;
    ASSERT_TRUE(c.OpenLessonFile(CopyFixture(dir, "kb_text.btf").c_str(), &keyboard, layout));
    EXPECT_TRUE(keyboard);
    EXPECT_EQ(4, c.m_nLessonCount);
    EXPECT_EQ(0, c.GetNextLessonIndex());           // no lesson loaded yet
    WCHAR* text = c.LoadKeyboardLesson(1, name, 30000, FALSE, FALSE);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("Three keys", name);
    EXPECT_EQ(CONTENT_MAX_CHARS, c.GetLength());
    EXPECT_EQ(CONTENT_KB_LESSON, c.GetContentType());
    EXPECT_EQ(3, c.GetLessonTime());
    EXPECT_EQ(2, c.GetNextLessonIndex());
    // One typed key makes the typed count 1, so a failed load that reset the progress would be
    // noticed below.
    c.TypeKey(text[0], nullptr, nullptr);
    // A count of 0 and a lesson number beyond the four in the file are both refused before the
    // current text is touched; the buffer and the typed count stay.
    EXPECT_EQ(nullptr, c.LoadKeyboardLesson(1, name, 0, FALSE, FALSE));
    EXPECT_EQ(nullptr, c.LoadKeyboardLesson(9, name, 10, FALSE, FALSE));
    EXPECT_EQ(text, c.GetText());
    EXPECT_EQ(1, c.GetTypedCount());
    ASSERT_NE(nullptr, c.LoadKeyboardLesson(3, name, 10, FALSE, FALSE));
    EXPECT_EQ(0, c.GetNextLessonIndex());           // after the last lesson
    EXPECT_FALSE(c.OpenLessonFile(dir.write("x.txt", "x").c_str(), &keyboard, layout));
    // Unlike a refused lesson, a lesson file that cannot be opened does clear the content type.
    EXPECT_EQ(0, c.GetContentType());
}

TEST(TypingContent, ComprehensiveLessonsAreMadeOfWordsOfTheLessonKeys)
{
    TempDir dir;
    KeyLayout us;
    CTypingContent c;
    AttachUsTables(c, us);
    ASSERT_TRUE(c.LoadWordList(dir.write("words.txt", "sad dad fads as a lass\r\nask flask zoo add ").c_str()));
    BOOL keyboard = FALSE;
    CString layout, name;
    ASSERT_TRUE(c.OpenLessonFile(CopyFixture(dir, "kb_text.btf").c_str(), &keyboard, layout));
    // The seed is fixed before the load, because the lesson text is drawn during it and the counts
    // below should be repeatable.
    TestSeed() = 11;
    c.SetRandomSource(TestRandom);
    WCHAR* text = c.LoadKeyboardLesson(0, name, 3000, TRUE, FALSE);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(CONTENT_KB_COMPREHENSIVE, c.GetContentType());
    std::wstring t(text);
    ASSERT_EQ(3000u, t.size());
    // Only the words made of a, s, d and f; "lass" has an l and "add " ends the list.
    const std::wstring words[] = {L"sad", L"dad", L"fads", L"as", L"a", L"add"};
    // Splits at single separators. Two in a row would give an empty word, which is not in the
    // list, so the loop also checks that words are parted by exactly one space or return.
    size_t i = 0, found = 0;
    while (i < t.size()) {
        size_t end = t.find_first_of(L" \r", i);
        if (end == std::wstring::npos) break;     // the last word may be cut
        std::wstring w = t.substr(i, end - i);
        bool known = false;
        for (auto& k : words) known = known || k == w;
        EXPECT_TRUE(known) << Gbk(w);
        found += known;
        i = end + 1;
    }
    // The longest usable word has 4 letters, so with its separator it takes 5 characters, and 3000
    // characters hold about 600 words at least. The limit of 500 leaves some margin.
    EXPECT_GT(found, 500u);
    // Of the usable words only fads has an f, so this shows that it was drawn.
    EXPECT_NE(std::wstring::npos, t.find(L'f'));
}

TEST(TypingContent, GeneratedWordsKeepTheirSeparatorRulesAndThePoolHasRoom)
{
    TempDir dir;
    CTypingContent c;
    TestSeed() = 5;
    c.SetRandomSource(TestRandom);
    // 中国 is a word; 人 comes in as a missing character and runs on into the next word.
    ASSERT_TRUE(c.LoadWordList(dir.write("cn.txt", Gbk(L"中国 人a 国")).c_str()));
    // One more than the 2000 characters asked for, to hold the terminating zero.
    std::vector<WCHAR> out(2001);
    ASSERT_TRUE(c.GenerateWords(Gbk(L"中国人").c_str(), out.data(), 2000, TRUE));
    std::wstring t(out.data());
    ASSERT_EQ(2000u, t.size());
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        // The entry 人a cannot be used, as the set has no a, so 人 is added by itself and no
        // separator may follow it.
        if (t[i] == L'人') { EXPECT_NE(std::wstring::npos, std::wstring(L"中国人").find(t[i + 1])) << i; }
        // Separators come only after a whole word, and both usable words, 中国 and 国, end in 国.
        if (t[i] == L' ' || t[i] == L'\r') { EXPECT_EQ(L'国', t[i - 1]) << i; }
    }
    EXPECT_NE(std::wstring::npos, t.find(L'人'));

    // A list that fills the pool, and a set with many characters no word holds.
    std::string list;
    while (list.size() < 40000) list += "ab ";
    ASSERT_TRUE(c.LoadWordList(dir.write("ab.txt", list).c_str()));
    std::string set = "ab";
    // Adds the 92 printable ASCII characters from 0x21 to 0x7E other than a and b, none of which
    // the word list can supply.
    for (int ch = 0x21; ch < 0x7F; ++ch) if (ch != 'a' && ch != 'b') set += static_cast<char>(ch);
    set += Gbk(L"中国人我们你他她它的是了在有和这个上下大小");
    std::vector<WCHAR> big(CONTENT_MAX_CHARS + 1);
    ASSERT_TRUE(c.GenerateWords(set.c_str(), big.data(), CONTENT_MAX_CHARS, TRUE));
    std::wstring b(big.data());
    EXPECT_EQ(static_cast<size_t>(CONTENT_MAX_CHARS), b.size());
    const std::wstring allowed = AnsiToWide(set.c_str()) + L" \r";
    // ASSERT stops at the first stray character; EXPECT could report thousands.
    for (WCHAR ch : b) ASSERT_NE(std::wstring::npos, allowed.find(ch));
    // Even when the list alone would fill the pool, some of the characters missing from its words
    // must get in.
    EXPECT_NE(std::wstring::npos, b.find_first_not_of(L"ab \r"));

    EXPECT_FALSE(c.GenerateWords("", big.data(), 10, TRUE));
    EXPECT_FALSE(c.GenerateWords("xyz", big.data(), 0, TRUE));
    // Without a word list there is nothing to draw from, and an empty file does not count as a
    // list.
    CTypingContent empty;
    EXPECT_FALSE(empty.GenerateWords("ab", big.data(), 10, TRUE));
    EXPECT_FALSE(empty.LoadWordList(dir.write("empty.txt", "").c_str()));
}

TEST(TypingContent, TestTextsAndReviewsAreClassified)
{
    TempDir dir;
    struct { std::wstring text; int type; BOOL english; } cases[] = {
        {L"abc\r\ndef\tg", CONTENT_TEXT_SBCS, TRUE},
        {L"abc\r\n中def", CONTENT_TEXT_MIXED, FALSE},
        {L"中文\r\n国", CONTENT_TEXT_DBCS, FALSE},
    };
    // Returns and tabs do not influence the class: the first text stays single-byte despite both,
    // and the third stays double-byte despite its return. One double-byte character among letters
    // makes a text mixed, and then it is no longer English.
    for (auto& k : cases) {
        CTypingContent c;
        ASSERT_TRUE(c.m_testFile.Load(dir.write("t.txt", Utf16File(k.text)).c_str()));
        CString title;
        ASSERT_NE(nullptr, c.LoadTestText(100, TESTTEXT_AS_WRITTEN, title));
        EXPECT_STREQ("t.txt", title);
        EXPECT_EQ(k.type, c.GetContentType()) << Gbk(k.text);
        EXPECT_EQ(k.english, c.IsEnglish()) << Gbk(k.text);
    }
    CTypingContent c;
    CString layout;
    c.SetRandomSource(TestRandom);
    // Without an input-method file the characters are typed directly, and the text is broken into
    // lines by returns, which come in addition to the given set.
    WCHAR* text = c.LoadRandomText("as", 500, nullptr, layout, "", FALSE);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(CONTENT_RANDOM_CHARS, c.GetContentType());
    EXPECT_EQ(std::wstring::npos, std::wstring(text).find_first_not_of(L"as\r"));
    EXPECT_NE(std::wstring::npos, std::wstring(text).find(L'\r'));
    std::string itf = CopyFixture(dir, "ime_basic.itf");
    CopyFixture(dir, "ime_basic.cod");
    // With an input-method file the type changes, and the content takes its name from that file,
    // not from the characters. The font name passed in is what GetContentFontName gives back.
    ASSERT_NE(nullptr, c.LoadRandomText(Gbk(L"中国").c_str(), 50, itf.c_str(), layout, "KaiTi", FALSE));
    EXPECT_EQ(CONTENT_RANDOM_IME_CHARS, c.GetContentType());
    EXPECT_FALSE(c.IsEnglish());
    EXPECT_EQ(Gbk(L"五笔86"), std::string(c.m_strContentName));
    CString font;
    EXPECT_TRUE(c.GetContentFontName(font));
    EXPECT_STREQ("KaiTi", font);
    EXPECT_EQ(nullptr, c.LoadRandomText("", 50, nullptr, layout, "", FALSE));
}

namespace {
// Runs fn on a worker thread; a run that does not end within the limit fails the test and ends
// the program, since the worker cannot be stopped.
template <class Fn>
void EndsWithin(DWORD ms, Fn fn)
{
    // CreateThread needs a plain function with one pointer, so Job carries the callable to its
    // static Run. The job may live on this stack because the function leaves only after the worker
    // has ended or by ending the process.
    struct Job { Fn* fn; static DWORD WINAPI Run(void* p) { (*static_cast<Job*>(p)->fn)(); return 0; } } job{&fn};
    HANDLE thread = CreateThread(nullptr, 0, &Job::Run, &job, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    if (WaitForSingleObject(thread, ms) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "still running after " << ms << " ms";
        // ExitProcess ends the program without returning to the test runner, so the failure
        // message is flushed first or it could be lost.
        fflush(stdout);
        ExitProcess(3);
    }
    CloseHandle(thread);
}
}

TEST(TypingContent, WordsFromSeparatorsAloneFallBackToTheCharacters)
{
    TempDir dir;
    KeyLayout us;
    CTypingContent c;
    AttachUsTables(c, us);
    ASSERT_TRUE(c.LoadWordList(dir.write("words.txt", "sad dad fads as a lass ").c_str()));
    // A lesson of Space and Enter alone on the US layout.
    std::string btf = dir.write("blanks.btf",
        "[Header]\r\nTag=KBTRAIN\r\nName=Blanks\r\nLessonCount=1\r\nTrainType=0\r\n"
        "[Lesson_0]\r\nName=Space and Enter\r\nKeyIndex=55 28\r\n");
    BOOL keyboard = FALSE;
    CString layout, name, font;
    ASSERT_TRUE(c.OpenLessonFile(btf.c_str(), &keyboard, layout));
    WCHAR out[64];
    // A set of nothing but separators yields no word, so a generator that kept looking for one
    // would never finish; the time limit turns that into a failure. The captured locals stay valid
    // because the test waits for the worker.
    EndsWithin(10000, [&] {
        EXPECT_FALSE(c.GenerateWords(" \r", out, 50, TRUE));
        EXPECT_FALSE(c.GenerateWords(" ", out, 50, TRUE));
        // GenerateWords refuses such a set, but the lesson must still load: it falls back to the
        // characters of its keys, so only spaces and returns appear.
        const WCHAR* lesson = c.LoadKeyboardLesson(0, name, 200, TRUE, FALSE);
        ASSERT_NE(nullptr, lesson);
        EXPECT_EQ(std::wstring::npos, std::wstring(lesson).find_first_not_of(L" \r"));
        // The same fallback for random text with words switched on: the result has the full 200
        // characters although no word was available.
        const WCHAR* review = c.LoadRandomText(" ", 200, nullptr, layout, font, TRUE);
        ASSERT_NE(nullptr, review);
        EXPECT_EQ(200u, std::wstring(review).size());
        EXPECT_EQ(std::wstring::npos, std::wstring(review).find_first_not_of(L" \r"));
    });
}

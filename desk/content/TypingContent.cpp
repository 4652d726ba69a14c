/*
 * Keeps the text a user is to type, whatever it was made from, and judges the typed keys against
 * it. The loaders build a new text in a buffer of their own and hand it to CommitText, which swaps
 * it in and restarts the position and the count of right keys. TypeKey moves m_nPos through
 * m_pText and m_pTyped; for lessons with their own code file, TypeImeCode goes before it and turns
 * finished code letters into the character to judge. GetCodeTip looks ahead from the same
 * position, using a code table that is loaded separately from the texts.
 */
#include "TypingContent.h"
#include "CodePageText.h"
#include "../../app/PathHelpers.h"
#include "../../framework/File.h"
#include <cstring>
#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {
const WCHAR kBackspace = 8;
const WCHAR kEnter = 13;
const WCHAR kEsc = 27;

bool IsImeLessonType(int type)
{
    return type == CONTENT_IME_LESSON || type == CONTENT_IME_COMPREHENSIVE || type == CONTENT_RANDOM_IME_CHARS;
}

bool IsWordSeparator(WCHAR c) { return c == L' ' || c == L'\r'; }

CString FileTitleWithoutExtension(const char* path)
{
    CString name(path);
    // The folder is cut off before the last dot is looked for, so a dot in a folder name does not
    // count: C:\a.b\list becomes list, and list.v2.txt becomes list.v2.
    int slash = mbcs::LastIndexOf(name, '\\');
    if (slash >= 0) name = name.Mid(slash + 1);
    int dot = mbcs::LastIndexOf(name, '.');
    if (dot >= 0) name = name.Left(dot);
    return name;
}
}

// Tabs and line breaks count for neither side, but a blank is narrow, so Chinese text with one
// blank in it is TEXT_MIXED. Empty text gives TEXT_SINGLE_BYTE.
int ClassifyChars(const WCHAR* text, int count)
{
    if (!text) return TEXT_SINGLE_BYTE;
    int wide = 0, narrow = 0;
    for (int i = 0; i < count; ++i) {
        WCHAR c = text[i];
        if (c == L'\t' || c == L'\n' || c == L'\r') continue;
        if (c > 254) ++wide; else ++narrow;
    }
    if (wide == 0) return TEXT_SINGLE_BYTE;
    return narrow == 0 ? TEXT_DOUBLE_BYTE : TEXT_MIXED;
}

// The arrays for typed text and buckets are null after a failed allocation, so their users have to
// test them. With m_nLesson at 9999, GetNextLessonIndex gives 0 for a set of up to 10000 lessons,
// so the first lesson comes first.
CTypingContent::CTypingContent()
    : m_pfnGetWordCode(nullptr), m_bEnglish(TRUE), m_bAllowBackspace(TRUE), m_bAllowErrorKey(TRUE),
      m_nLength(0), m_nPos(0), m_nCorrect(0), m_pText(nullptr),
      m_pTyped(new (std::nothrow) WCHAR[CONTENT_TYPED_CHARS]()), m_nLessonCount(0), m_nLesson(9999),
      m_nType(CONTENT_NONE), m_pWordList(nullptr), m_nWordListLen(0), m_bOwnCodeFile(FALSE),
      m_pCodeText(nullptr), m_nCodeTextLen(0), m_buckets(new (std::nothrow) CodeBucket[CODETABLE_BUCKETS]()),
      m_bCodeTips(TRUE), m_szExpectedCode(), m_nExpectedCodeLen(0), m_szTypedCode(), m_nTypedCodeLen(0),
      m_bUseCodeModule(FALSE), m_keyMapKeys(), m_keyMapChars()
{
}

CTypingContent::~CTypingContent()
{
    delete[] m_pText;
    delete[] m_pTyped;
    delete[] m_pWordList;
    delete[] m_pCodeText;
    delete[] m_buckets;
}

void CTypingContent::SetRandomSource(PracticeRandom random)
{
    m_random = random;
    m_kbFile.SetRandomSource(random);
    m_imeFile.SetRandomSource(random);
}

// ---- Loading ----

int CTypingContent::LimitRequest(int n)
{
    // The loaders take 0 as a refusal, and the upper limit keeps their n + 1 from overflowing.
    if (n <= 0) return 0;
    return n > CONTENT_MAX_CHARS ? CONTENT_MAX_CHARS : n;
}

// Takes over text, which must come from new[] with room for count + 1 characters. The loaders call
// it after the last step that can fail, so a failed load leaves the old text in place, and they
// set m_strContentName afterwards because it is emptied here.
WCHAR* CTypingContent::CommitText(WCHAR* text, int count, int type)
{
    text[count] = 0;
    delete[] m_pText;
    m_pText = text;
    m_strContentName.Empty();
    m_nPos = m_nCorrect = 0;
    m_nLength = count;
    m_nType = type;
    if (m_pTyped) m_pTyped[0] = 0;
    ClearCodeLetters();
    return m_pText;
}

BOOL CTypingContent::OpenLessonFile(const char* path, BOOL* keyboardSet, CString& layoutPath)
{
    m_strDescription.Empty();
    if (!path || !*path) return FALSE;
    CString full(path);
    CString ext = full.GetLength() >= 4 ? full.Right(4) : CString();
    m_nLessonCount = 0;
    m_bOwnCodeFile = FALSE;
    if (ext.CompareNoCase(".btf") == 0) {
        if (keyboardSet) *keyboardSet = TRUE;
        BOOL ok = m_kbFile.Load(path);
        m_nLessonCount = m_kbFile.GetLessonCount();
        m_imeFile.Free();
        return ok;
    }
    if (ext.CompareNoCase(".itf") == 0) {
        if (keyboardSet) *keyboardSet = FALSE;
        BOOL ok = m_imeFile.Load(path, TRUE, &m_bOwnCodeFile);
        m_nLessonCount = m_imeFile.GetLessonCount();
        m_imeFile.GetDescription(m_strDescription);
        m_imeFile.GetKeyboardLayoutPath(layoutPath);
        layoutPath.TrimRight();
        // A set that names a layout file needs it: without that file the open fails, though the
        // set itself is not freed from m_imeFile.
        if (ok && !layoutPath.IsEmpty() && !FileExists(layoutPath)) ok = FALSE;
        m_kbFile.Free();
        return ok;
    }
    m_nType = 0;
    return FALSE;
}

WCHAR* CTypingContent::LoadKeyboardLesson(int lesson, CString& name, int n, BOOL comprehensive, BOOL withShifted)
{
    n = LimitRequest(n);
    if (n == 0 || !m_kbFile.GetLessonName(lesson, name)) return nullptr;
    WCHAR* text = new (std::nothrow) WCHAR[n + 1];
    if (!text) return nullptr;
    bool made = false;
    // Comprehensive practice first tries real words spelled with the keys of the lessons so far.
    // Numeric-pad lessons, a set without characters or a missing word list fall through to random
    // keys below.
    if (comprehensive) {
        char set[KBTRAIN_LESSON_CHARS_ROOM + 1];
        int group = 0;
        int count = m_kbFile.GetLessonChars(set, lesson, TRUE, &group, FALSE);
        set[count] = 0;
        if (count > 0 && group == 0) made = GenerateWords(set, text, n, TRUE) != FALSE;
    }
    if (!made && !m_kbFile.GetPracticeText(lesson, text, n, comprehensive, withShifted)) {
        delete[] text;
        return nullptr;
    }
    CommitText(text, n, comprehensive ? CONTENT_KB_COMPREHENSIVE : CONTENT_KB_LESSON);
    m_nLesson = lesson;
    m_bEnglish = TRUE;
    return m_pText;
}

WCHAR* CTypingContent::LoadImeLesson(int lesson, CString& name, int n, BOOL comprehensive)
{
    n = LimitRequest(n);
    if (n == 0 || !m_imeFile.GetLessonName(lesson, name)) return nullptr;
    WCHAR* text = new (std::nothrow) WCHAR[n + 1];
    if (!text) return nullptr;
    if (!m_imeFile.GetPracticeText(lesson, text, n, comprehensive)) {
        delete[] text;
        return nullptr;
    }
    CommitText(text, n, comprehensive ? CONTENT_IME_COMPREHENSIVE : CONTENT_IME_LESSON);
    m_nLesson = lesson;
    m_bEnglish = FALSE;
    m_strContentName = m_imeFile.GetCodeFileName();
    return m_pText;
}

WCHAR* CTypingContent::LoadTestText(int n, int mode, CString& title)
{
    n = LimitRequest(n);
    if (n == 0 || !m_testFile.IsLoaded()) return nullptr;
    WCHAR* text = new (std::nothrow) WCHAR[n + 1];
    if (!text) return nullptr;
    m_bOwnCodeFile = FALSE;
    m_testFile.GetFileTitle(title);
    int count = n;
    BOOL ok = m_random ? m_testFile.GenerateWith(text, &count, mode, m_random)
                       : m_testFile.Generate(text, &count, mode);
    if (!ok || count <= 0 || count > n) {
        delete[] text;
        return nullptr;
    }
    int kind = ClassifyChars(text, count);
    // The TEXT_ values serve as the index, so the table has to keep their order.
    static const int kTypes[] = {CONTENT_TEXT_SBCS, CONTENT_TEXT_DBCS, CONTENT_TEXT_MIXED};
    CommitText(text, count, kTypes[kind]);
    m_bEnglish = kind == TEXT_SINGLE_BYTE;
    return m_pText;
}

WCHAR* CTypingContent::LoadRandomText(const char* set, int n, const char* itfPath, CString& layoutPath,
                                      const char* fontName, BOOL byDictionary)
{
    n = LimitRequest(n);
    if (!set || !*set || n == 0) return nullptr;
    std::wstring choices = AnsiToWide(set);
    if (choices.empty()) return nullptr;
    // The line break is one more choice, as likely as a character of the set: abc gives four
    // choices, so about one character in four is a line break.
    choices += L'\r';
    const int k = static_cast<int>(choices.size());
    WCHAR* text = new (std::nothrow) WCHAR[n + 1];
    if (!text) return nullptr;
    auto fill = [&]() {
        PracticeRandom random = BeginGeneration(m_random);
        for (int i = 0; i < n; ++i) text[i] = choices[random() % k];
    };
    int type;
    if (itfPath && *itfPath) {
        if (!m_imeFile.Load(itfPath, TRUE, &m_bOwnCodeFile)) {
            delete[] text;
            return nullptr;
        }
        fill();
        type = CONTENT_RANDOM_IME_CHARS;
        m_imeFile.GetKeyboardLayoutPath(layoutPath);
    } else {
        // GenerateWords returns FALSE without a word list or a word to pick, and fill then writes
        // the whole buffer.
        if (!byDictionary || !GenerateWords(set, text, n, TRUE)) fill();
        type = CONTENT_RANDOM_CHARS;
    }
    CommitText(text, n, type);
    m_bEnglish = ClassifyText() == TEXT_SINGLE_BYTE;
    m_strSpecialFont = fontName ? fontName : "";
    m_strContentName = m_imeFile.GetCodeFileName();
    m_kbFile.Free();
    return m_pText;
}

WCHAR* CTypingContent::StartFreeTyping(int capacity)
{
    if (!m_pTyped) return nullptr;
    if (capacity > CONTENT_MAX_CHARS) capacity = CONTENT_MAX_CHARS;
    if (capacity < 0) capacity = 0;
    m_strContentName.Empty();
    memset(m_pTyped, 0, (capacity + 1) * sizeof(WCHAR));
    // m_nLength is the room here, not the length of a text: TypeKey stops at it. The buffer was
    // cleared through the terminator, so m_pTyped needs CONTENT_MAX_CHARS + 1 characters.
    m_nLength = capacity;
    m_nPos = m_nCorrect = 0;
    m_bOwnCodeFile = FALSE;
    m_nType = CONTENT_FREE_TYPING;
    ClearCodeLetters();
    return m_pTyped;
}

void CTypingContent::FreeText()
{
    // Position, length and type stay as they are. Outside free typing, the null m_pText is what
    // makes TypeKey report TYPE_COMPLETE and GetCodeTip and GetCharAt give up.
    delete[] m_pText;
    m_pText = nullptr;
    m_strContentName.Empty();
}

// ---- Words ----

BOOL CTypingContent::LoadWordList(const char* path)
{
    if (!path) return FALSE;
    std::vector<char> bytes;
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
        try {
            ULONGLONG size = file.GetLength();
            if (size == 0) return FALSE;
            if (size > WORDLIST_MAX_BYTES) size = WORDLIST_MAX_BYTES;
            bytes.resize(static_cast<size_t>(size));
            if (file.Read(bytes.data(), static_cast<UINT>(size)) != size) return FALSE;
        } catch (const CFileException&) {
            return FALSE;
        }
    }
    // Text after a 0 byte is ignored. The old list is replaced after the last step that can fail,
    // so a file that does not load leaves it in use.
    int count = static_cast<int>(strnlen(bytes.data(), bytes.size()));
    std::wstring list = AnsiToWide(bytes.data(), count);
    if (list.empty()) return FALSE;
    if (list.size() > WORDLIST_MAX_BYTES) list.resize(WORDLIST_MAX_BYTES);
    WCHAR* words = new (std::nothrow) WCHAR[list.size() + 1];
    if (!words) return FALSE;
    memcpy(words, list.c_str(), (list.size() + 1) * sizeof(WCHAR));
    delete[] m_pWordList;
    m_pWordList = words;
    m_nWordListLen = static_cast<int>(list.size());
    return TRUE;
}

BOOL CTypingContent::GenerateWords(const char* set, WCHAR* out, int n, BOOL addMissing)
{
    PracticeRandom random = BeginGeneration(m_random);
    if (!set || !out || n <= 0 || !m_pWordList || m_nWordListLen <= 0) return FALSE;
    const std::wstring chars = AnsiToWide(set);
    if (chars.empty()) return FALSE;
    auto inSet = [&](WCHAR c) { return chars.find(c) != std::wstring::npos; };
    // Fifty draws are thrown away before the first is used; an injected source has to supply them
    // as well.
    for (int i = 0; i < 50; ++i) random();

    // Start at a random word.
    const WCHAR* list = m_pWordList;
    const int len = m_nWordListLen;
    // A draw inside a word moves on to the next one: in "ab cd ef" a draw of 1 ends at 3, and a
    // draw of 6 runs off the end and goes back to 0.
    int start = random() % len;
    while (start < len && list[start] != L' ') ++start;
    while (start < len && list[start] == L' ') ++start;
    if (start >= len) start = 0;

    // The pool: matching words, each with its separator, and then (addMissing) every character
    // of the set that no word brought in, each with a separator of its own.
    std::vector<WCHAR> pool;
    pool.reserve(WORD_POOL_MAX_CHARS + 2 * chars.size());
    auto separator = [&]() { return random() % 3 != 0 ? L' ' : L'\r'; };
    bool full = false;
    auto collect = [&](int from, int to) {
        int i = from;
        while (i < to && !full) {
            while (i < to && list[i] == L' ') ++i;
            int begin = i;
            bool fits = true;
            while (i < to && list[i] != L' ') {
                if (!inSet(list[i])) fits = false;
                ++i;
            }
            int wordLen = i - begin;
            if (wordLen == 0 || !fits) continue;
            if (static_cast<int>(pool.size()) + wordLen + 1 > WORD_POOL_MAX_CHARS) { full = true; break; }
            pool.insert(pool.end(), list + begin, list + i);
            pool.push_back(separator());
        }
    };
    // The second pass brings in the words before start. It goes over the whole list, so while the
    // pool has room, words from start on can be in it twice.
    collect(start, len);
    collect(0, len);
    if (addMissing) {
        // These one-character words can take the pool past WORD_POOL_MAX_CHARS, which the reserve
        // above allows for. Without them, a character that no collected word contains would not
        // turn up in the practice text.
        for (WCHAR c : chars) {
            if (std::find(pool.begin(), pool.end(), c) != pool.end()) continue;
            pool.push_back(c);
            pool.push_back(separator());
        }
    }
    // A pool of separators alone (a set of blanks and line breaks) holds no word to pick.
    if (std::all_of(pool.begin(), pool.end(), IsWordSeparator)) return FALSE;

    const int poolLen = static_cast<int>(pool.size());
    int written = 0;
    while (written < n) {
        // The draw picks a position, not a word, so long words come up more often. In the pool
        // "cat dog " a draw of 3 hits the blank, steps back to 2 and on to 0, and cat is copied
        // with its blank.
        int p = random() % poolLen;
        if (IsWordSeparator(pool[p]) && p > 0) --p;      // a separator belongs to the word before it
        while (p > 0 && !IsWordSeparator(pool[p - 1])) --p;
        int end = p;
        while (end < poolLen && !IsWordSeparator(pool[end])) ++end;
        for (int i = p; i < end && written < n; ++i) out[written++] = pool[i];
        // Two separators side by side can give end == p and nothing to copy; the loop then draws
        // again, and the check above made sure that there is a word to find.
        if (written >= n || end >= poolLen || end == p) continue;
        // A word ending in a double-byte character after a single-byte one (or alone) runs on
        // into the next word.
        WCHAR last = pool[end - 1];
        bool separate = last < 256 || (end - p >= 2 && last > 254 && pool[end - 2] > 254);
        if (separate) out[written++] = pool[end];
    }
    out[n] = 0;
    return TRUE;
}

// ---- Judging ----

int CTypingContent::TypeKey(WCHAR key, WCHAR* expected, int* newPos)
{
    if (expected) *expected = 0;
    if (newPos) *newPos = m_nPos;
    if (key == kBackspace && !m_bAllowBackspace) return TYPE_CONTINUE;
    if (!m_pTyped) return TYPE_CONTINUE;
    // Position judging of a game counts strokes in m_nPos; it never runs past the text here.
    if (m_nPos > m_nLength) m_nPos = m_nLength;

    // Free typing has no source text, so nothing is judged: keys are stored until m_nLength is
    // reached, and TYPE_COMPLETE then means that this key was not taken.
    if (m_nType == CONTENT_FREE_TYPING) {
        if (key == kBackspace) {
            if (m_nPos == 0) return TYPE_BACK_AT_START;
            m_pTyped[--m_nPos] = 0;
        } else {
            if (m_nPos >= m_nLength) return TYPE_COMPLETE;
            m_pTyped[m_nPos++] = key;
            m_pTyped[m_nPos] = 0;
        }
        if (newPos) *newPos = m_nPos;
        return TYPE_CONTINUE;
    }

    if (key == kBackspace) {
        if (m_nPos == 0) return TYPE_BACK_AT_START;
        ClearCodeLetters();
        --m_nPos;
        // Taking back a wrong character must not lower the count of right ones. For cat typed as
        // cxt the count is 2; one Backspace takes away the t and leaves 1, the next takes away the
        // x and leaves it at 1.
        if (m_pText && m_pTyped[m_nPos] == m_pText[m_nPos]) --m_nCorrect;
        m_pTyped[m_nPos] = 0;
        if (expected && m_pText) *expected = m_pText[m_nPos];
        if (newPos) *newPos = m_nPos;
        return TYPE_CONTINUE;
    }

    if (!m_pText || m_nPos >= m_nLength) return TYPE_COMPLETE;
    const WCHAR source = m_pText[m_nPos];
    // The expected character is reported also for a rejected key: the desk times by it.
    if (expected) *expected = source;
    if (!m_bAllowErrorKey && key != source) return TYPE_CONTINUE;
    ClearCodeLetters();
    m_pTyped[m_nPos] = key;
    if (key == source) ++m_nCorrect;
    ++m_nPos;
    m_pTyped[m_nPos] = 0;
    if (newPos) *newPos = m_nPos;
    return m_nPos == m_nLength ? TYPE_COMPLETE : TYPE_CONTINUE;
}

// A pos of -1 counts as a stroke without a hit: m_nPos goes up and m_nCorrect does not.
int CTypingContent::TypeAtPosition(int pos, int* newCount)
{
    if (pos != -1) ++m_nCorrect;
    ++m_nPos;
    // The game found its own target: code letters typed for the old position are spent.
    ClearCodeLetters();
    if (newCount) *newCount = m_nPos;
    return TYPE_CONTINUE;
}

// TYPE_COMPOSING means that the key was used as a code letter, or took one back, and is not to be
// judged; IMECODE_JUDGE means that *key, perhaps changed here, goes on to judging. Typing a, b, c
// for the code abc gives TYPE_COMPOSING twice and then IMECODE_JUDGE with *key set to the
// character; a, b, x leaves x in *key.
int CTypingContent::TypeImeCode(WCHAR* key, char* remaining)
{
    if (remaining) remaining[0] = 0;
    if (!key) return IMECODE_NOT_APPLIED;
    const WCHAR k = *key;
    if (k == kBackspace && !m_bAllowBackspace) return IMECODE_NOT_APPLIED;
    if (m_nType == CONTENT_FREE_TYPING) return IMECODE_NOT_APPLIED;
    if (!m_bOwnCodeFile || !IsImeLessonType(m_nType)) return IMECODE_JUDGE;
    if (!m_pText || m_nPos < 0 || m_nPos >= m_nLength) return IMECODE_JUDGE;
    const WCHAR target = m_pText[m_nPos];
    // A letter or digit among the Chinese text is typed as it is, not by a code.
    if (target < 255) {
        ClearCodeLetters();
        return IMECODE_JUDGE;
    }
    // The code is looked up once for a position and then kept. Whatever moves the position has to
    // clear it, or the next character would be held against this one's code.
    if (m_nExpectedCodeLen == 0) {
        int count = 0;
        if (!m_imeFile.LookupCode(target, m_szExpectedCode, &count)) count = 0;
        m_nExpectedCodeLen = count;
        m_szExpectedCode[count] = 0;
        m_nTypedCodeLen = 0;
    }
    // A character without code letters is typed directly.
    if (m_nExpectedCodeLen == 0) return IMECODE_JUDGE;

    if (m_nTypedCodeLen > 0) {
        if (k == kBackspace) {
            m_szTypedCode[--m_nTypedCodeLen] = 0;
            // remaining is the part still to type: with code abc and ab typed, Backspace leaves a
            // and reports bc.
            if (remaining) strcpy(remaining, m_szExpectedCode + m_nTypedCodeLen);
            return TYPE_COMPOSING;
        }
        if (k == kEnter || k == kEsc) {
            m_nTypedCodeLen = 0;
            m_szTypedCode[0] = 0;
            return IMECODE_JUDGE;
        }
    }
    // With no letters waiting, Backspace and Enter act on the text itself.
    if (k == kEnter || k == kBackspace) return IMECODE_JUDGE;

    m_szTypedCode[m_nTypedCodeLen++] = static_cast<char>(k & 0xFF);
    m_szTypedCode[m_nTypedCodeLen] = 0;
    if (m_nTypedCodeLen < m_nExpectedCodeLen) return TYPE_COMPOSING;
    // The code is complete: right, the key becomes the character; wrong, the last letter is
    // judged as typed. Either way the letters are spent.
    if (memcmp(m_szTypedCode, m_szExpectedCode, m_nExpectedCodeLen) == 0) *key = target;
    m_nTypedCodeLen = 0;
    m_szTypedCode[0] = 0;
    return IMECODE_JUDGE;
}

// TRUE is kept for characters below 255. A higher one that converts to a single byte fills byte
// and converted but still gives FALSE, so a caller who wants it must look at converted. When there
// is no next character, wide is not written.
BOOL CTypingContent::GetNextCharNarrow(BYTE* byte, WCHAR* wide, BOOL* converted) const
{
    if (converted) *converted = FALSE;
    if (byte) *byte = 0;
    if (!m_pText || m_nPos < 0 || m_nPos >= m_nLength) return FALSE;
    const WCHAR next = m_pText[m_nPos];
    if (wide) *wide = next;
    if (next < 255) {
        if (byte) *byte = static_cast<BYTE>(next);
        if (converted) *converted = TRUE;
        return TRUE;
    }
    std::string bytes = WideCharToAnsi(next);
    if (bytes.size() == 1) {
        if (byte) *byte = static_cast<BYTE>(bytes[0]);
        if (converted) *converted = TRUE;
    }
    return FALSE;
}

WCHAR CTypingContent::GetCharAt(int index) const
{
    if (!m_pText || index < 0 || index >= m_nLength) return 0;
    return m_pText[index];
}

// ---- Queries ----

int CTypingContent::GetNextLessonIndex() const
{
    // Wraps at the end: with 5 lessons, index 3 gives 4 and index 4 gives 0.
    if (m_nLesson >= m_nLessonCount - 1) return 0;
    return m_nLesson + 1;
}

// Free typing is judged by what has been typed so far, so the answer can change with a key; other
// content keeps the answer set when it was loaded.
BOOL CTypingContent::IsEnglish() const
{
    if (m_nType == CONTENT_FREE_TYPING) {
        if (!m_pTyped) return FALSE;
        for (int i = 0; i < m_nPos; ++i)
            if (m_pTyped[i] > 255) return FALSE;
        return TRUE;
    }
    return m_bEnglish;
}

// Comprehensive practice and plain texts have no time of their own and give 0.
int CTypingContent::GetLessonTime() const
{
    if (m_nType == CONTENT_KB_LESSON) return m_kbFile.GetLessonTiming(m_nLesson);
    if (m_nType == CONTENT_IME_LESSON) return m_imeFile.GetLessonTime(m_nLesson);
    return 0;
}

BOOL CTypingContent::GetLessonTips(CString& out) const
{
    if (m_nType == CONTENT_KB_LESSON || m_nType == CONTENT_KB_COMPREHENSIVE) return m_kbFile.GetLessonTips(m_nLesson, out);
    if (m_nType == CONTENT_IME_LESSON || m_nType == CONTENT_IME_COMPREHENSIVE) return m_imeFile.GetLessonTips(m_nLesson, out);
    return FALSE;
}

BOOL CTypingContent::GetContentFontName(CString& name) const
{
    if (m_nType == CONTENT_IME_LESSON || m_nType == CONTENT_IME_COMPREHENSIVE) {
        ImeTrainHeader header;
        m_imeFile.GetHeader(&header);
        name = header.Special_FontName;
        return !name.IsEmpty();
    }
    if (m_nType == CONTENT_RANDOM_IME_CHARS && !m_strSpecialFont.IsEmpty()) {
        name = m_strSpecialFont;
        return TRUE;
    }
    return FALSE;
}

// ---- Saving free typing ----

BOOL CTypingContent::SaveTypedText(const char* path)
{
    if (!path || !*path || !m_pTyped) return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite)) return FALSE;
    std::vector<BYTE> bytes = {0xFF, 0xFE};
    // Four bytes per character is the most needed, since a line break is saved as two characters.
    // An a and a line break make 2 + 2 + 4 = 8 bytes with the mark.
    bytes.reserve(2 + 4 * static_cast<size_t>(m_nPos));
    auto put = [&](WCHAR c) { bytes.push_back(c & 0xFF); bytes.push_back(c >> 8); };
    for (int i = 0; i < m_nPos; ++i) {
        put(m_pTyped[i]);
        if (m_pTyped[i] == L'\r') put(L'\n');
    }
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    } catch (const CFileException&) {
        // A full disk or a lost share must not pass for a saved text.
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

// ---- The program's own code table ----

BOOL CTypingContent::LoadCodeTable(const char* path)
{
    if (!path || !FileExists(path) || !m_buckets) return FALSE;
    std::vector<unsigned char> bytes;
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
        try {
            ULONGLONG size = file.GetLength();
            if (size > CODETABLE_MAX_BYTES) size = CODETABLE_MAX_BYTES;
            bytes.resize(static_cast<size_t>(size));
            if (size && file.Read(bytes.data(), static_cast<UINT>(size)) != size) return FALSE;
        } catch (const CFileException&) {
            return FALSE;
        }
    }
    std::wstring text;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            WCHAR ch = static_cast<WCHAR>(bytes[i] | (bytes[i + 1] << 8));
            if (ch == 0) break;
            text += ch;
        }
    } else if (!bytes.empty()) {
        const char* start = reinterpret_cast<const char*>(bytes.data());
        text = AnsiToWide(start, static_cast<int>(strnlen(start, bytes.size())));
    }

    // The key map block: code letter and shown character in pairs; it ends at its closing
    // bracket, after 64 pairs, or at the end of the text, whichever comes first.
    WCHAR mapKeys[CODETABLE_KEYMAP_PAIRS] = {};
    WCHAR mapChars[CODETABLE_KEYMAP_PAIRS] = {};
    size_t at = 0;
    if (!text.empty() && text[0] == L'[') {
        at = 1;
        int pairs = 0;
        // The bracket is looked for where a code letter would stand, so ] can be the shown
        // character of a pair. [aXbY] maps a to X and b to Y, and at then points at the bracket.
        while (pairs < CODETABLE_KEYMAP_PAIRS && at + 1 < text.size() && text[at] != L']') {
            mapKeys[pairs] = text[at];
            mapChars[pairs] = text[at + 1];
            ++pairs;
            at += 2;
        }
        if (at < text.size() && text[at] == L']') ++at;
        if (at > text.size()) at = text.size();
    }

    // Records: from the first character above 255 of a line to its line feed.
    std::vector<std::wstring> buckets(CODETABLE_BUCKETS);
    std::wstring record;
    bool inRecord = false;
    int wide = 0;
    for (size_t i = at; i < text.size(); ++i) {
        WCHAR c = text[i];
        if (c == L'\n') {
            if (inRecord) {
                // A record begins with a character above 255, so wide is at least 1 and b - 1 is a
                // valid index. Two such characters followed by abc go to buckets[1] as 6
                // characters with the closing tab. The last bucket also takes the records with
                // more wide characters than there are buckets.
                int b = wide >= CODETABLE_BUCKETS ? CODETABLE_BUCKETS : wide;
                buckets[b - 1] += record;
                buckets[b - 1] += L'\t';
            }
            record.clear();
            inRecord = false;
            wide = 0;
            continue;
        }
        if (c == L'\r') continue;
        if (!inRecord && c <= 255) continue;
        inRecord = true;
        // A tab marks the end of a record in the buckets, so one inside the line has to become a
        // blank.
        if (c == L'\t') c = L' ';
        if (c > 255) ++wide;
        record += c;
    }
    size_t total = 0;
    for (const std::wstring& b : buckets) total += b.size();
    // This is the last step that can fail. The tables are built in locals up to here, so a failed
    // load leaves the old ones whole, and the old storage is freed after the buckets point into
    // the new one.
    WCHAR* storage = new (std::nothrow) WCHAR[total + 1];
    if (!storage) return FALSE;
    size_t fill = 0;
    for (int b = 0; b < CODETABLE_BUCKETS; ++b) {
        memcpy(storage + fill, buckets[b].data(), buckets[b].size() * sizeof(WCHAR));
        m_buckets[b].pRecords = storage + fill;
        m_buckets[b].nLength = static_cast<int>(buckets[b].size());
        fill += buckets[b].size();
    }
    storage[total] = 0;
    delete[] m_pCodeText;
    m_pCodeText = storage;
    m_nCodeTextLen = static_cast<int>(total);
    memcpy(m_keyMapKeys, mapKeys, sizeof mapKeys);
    memcpy(m_keyMapChars, mapChars, sizeof mapChars);
    m_strCodeTableName = FileTitleWithoutExtension(path);
    return TRUE;
}

BOOL CTypingContent::LookupCode(const WCHAR* phrase, int length, char* codes, int* codeLen, int bucket, BOOL mapLetters) const
{
    if (!m_pCodeText || !m_buckets || bucket < 1 || bucket > CODETABLE_BUCKETS) return FALSE;
    const WCHAR* records = m_buckets[bucket - 1].pRecords;
    const int size = m_buckets[bucket - 1].nLength;
    for (int p = 0; p + length < size; ++p) {
        // A match has to start a record, not lie within one.
        if (p > 0 && records[p - 1] != L'\t') continue;
        if (memcmp(records + p, phrase, length * sizeof(WCHAR)) != 0) continue;
        // A wide character next means a longer phrase that merely begins with this one, which the
        // last bucket can hold.
        if (records[p + length] >= 256) continue;
        char letters[CODETIP_MAX_TABLE_CODES + 1];
        int n = 0;
        for (int i = p + length; i < size && records[i] != L'\t' && n < CODETIP_MAX_TABLE_CODES; ++i)
            letters[n++] = static_cast<char>(records[i] & 0xFF);
        letters[n] = 0;
        if (!mapLetters) {
            memcpy(codes, letters, n + 1);
            *codeLen = n;
            return TRUE;
        }
        // The letters are translated by the key map and stop at the first one it lacks: with a
        // mapped to X and b to Y, the letters abz give XY.
        std::wstring shown;
        for (int i = 0; i < n; ++i) {
            int m = 0;
            while (m < CODETABLE_KEYMAP_PAIRS && m_keyMapKeys[m] != static_cast<BYTE>(letters[i])) ++m;
            if (m == CODETABLE_KEYMAP_PAIRS || m_keyMapKeys[m] == 0) break;
            shown += m_keyMapChars[m];
        }
        std::string bytes = WideToAnsi(shown.c_str(), static_cast<int>(shown.size()));
        if (bytes.size() > CODETIP_CODES_ROOM - 1) bytes.resize(CODETIP_CODES_ROOM - 1);
        memcpy(codes, bytes.c_str(), bytes.size() + 1);
        *codeLen = static_cast<int>(bytes.size());
        return TRUE;
    }
    return FALSE;
}

BOOL CTypingContent::GetCodeTip(char* codes, int* codeLen, WCHAR* phrase, int* phraseLen, BOOL wordTips, BOOL mapLetters)
{
    if (!codes || !codeLen || !phrase || !phraseLen) return FALSE;
    // With the set's own code file a single character is looked up, and one without a code still
    // gives TRUE with empty codes.
    if (IsImeLessonType(m_nType) && m_bOwnCodeFile) {
        if (!m_pText || m_nPos < 0 || m_nPos >= m_nLength) return FALSE;
        const WCHAR next = m_pText[m_nPos];
        if (next < 255) return FALSE;
        phrase[0] = next;
        phrase[1] = 0;
        *phraseLen = 1;
        int count = 0;
        if (!m_imeFile.LookupCode(next, codes, &count)) { codes[0] = 0; count = 0; }
        *codeLen = count;
        return TRUE;
    }
    *phraseLen = *codeLen = 0;
    phrase[0] = 0;
    if (!m_pText || m_nPos < 0 || m_nPos >= m_nLength) return FALSE;
    // With tips off the answer is TRUE with both lengths 0, and codes is not written.
    if (!UsesCodeModule() && (!m_bCodeTips || !m_pCodeText)) return TRUE;
    codes[0] = 0;
    if (m_pText[m_nPos] < 255) return FALSE;
    if (wordTips && (m_nType == CONTENT_IME_LESSON || m_nType == CONTENT_IME_COMPREHENSIVE)) {
        ImeTrainHeader header;
        m_imeFile.GetHeader(&header);
        wordTips = !header.ForbidWordTips;
    }
    int matched = 0;
    // Lengths are tried upwards and the longest match wins. A length without a match does not end
    // the search: when 1 and 3 match and 2 does not, codes and phrase are those of 3. phrase needs
    // room for CODETIP_MAX_PHRASE + 1 characters.
    for (int L = 1; L <= CODETIP_MAX_PHRASE; ++L) {
        const int at = m_nPos + L - 1;
        if (at >= m_nLength || m_pText[at] < 255) break;
        phrase[L - 1] = m_pText[at];
        char found[CODETIP_CODES_ROOM];
        int foundLen = 0;
        bool ok = false;
        if (UsesCodeModule()) {
            std::string word = WideToAnsi(phrase, L);
            if (word.empty() || word.size() > 16) break;   // longer phrases would not fit either
            char moduleCodes[QUILLET_CODES_BUFFER] = {};
            if (m_pfnGetWordCode(word.c_str(), moduleCodes, wordTips) == 1) {
                // The 0 in the last byte keeps strlen inside moduleCodes; found needs room for as
                // many bytes as that buffer.
                moduleCodes[QUILLET_CODES_BUFFER - 1] = 0;
                foundLen = static_cast<int>(strlen(moduleCodes));
                memcpy(found, moduleCodes, foundLen + 1);
                ok = true;
            }
        } else if (m_buckets[L - 1].nLength > 0) {
            // m_buckets exists whenever m_pCodeText does, since LoadCodeTable tests it before it
            // stores a table.
            ok = LookupCode(phrase, L, found, &foundLen, L, mapLetters) != FALSE;
        }
        if (ok) {
            memcpy(codes, found, foundLen + 1);
            *codeLen = foundLen;
            matched = L;
        }
        if (!wordTips) break;
    }
    phrase[matched] = 0;
    *phraseLen = matched;
    if (matched == 0) { codes[0] = 0; *codeLen = 0; }
    return TRUE;
}

// What the view and typing option pages check and store, apart from their windows: plain numbers
// in a range, the font-list rules and the font faces kept within the user record's fields.
#pragma once
#include "../../app/UserRecord.h"
#include "../../framework/KlString.h"
#include <windows.h>

// The number when the text is exactly its decimal form ("12", "-3"); FALSE for anything else
// ("", "012", " 12", "12a", "abc", a number out of the int range), which the pages refuse.
BOOL ParsePlainNumber(const char* text, int* value);
// A plain number from lo to hi.
BOOL PlainNumberInRange(const char* text, int lo, int hi, int* value);

// One checked edit of a page: the text typed, its range, and the message that refuses it.
struct RangeRule {
    int controlId;
    int lo, hi;
    int messageId;
    const char* range;     // the message's argument, " lo -- hi "
};
// The index of the first rule whose text is refused (texts[i] belongs to rules[i]), or -1 when
// every text is a plain number in its range; values gets the numbers.
int FirstRefusedRule(const RangeRule* rules, const CString* texts, int count, int* values);

// The view page's three numbers, in the order they are checked.
enum { VIEW_RULE_FONT_SIZE, VIEW_RULE_CHAR_SPACE, VIEW_RULE_ROW_SPACE, VIEW_RULE_COUNT };
extern const RangeRule kViewRules[VIEW_RULE_COUNT];
// A duration of the typing page (train, test or review), in minutes.
extern const RangeRule kDurationRule;

// A font the lists offer: a TrueType face that is not a vertical ("@") face; in double-width
// mode only a face whose widest character is exactly twice its average width.
BOOL FontFaceOffered(const char* face, DWORD fontType, LONG maxCharWidth, LONG aveCharWidth, BOOL doubleWidthOnly);
// The index of the item whose text equals text byte for byte, or -1: the lists never match a
// prefix ("Arial Black" is not "Arial").
int FindFaceExact(HWND combo, const char* text);

// A face name stored into a 33-byte face field of the user record: cut to the 31 bytes a font
// face can have (never inside a double-byte character), the rest of the field zero.
void StoreFaceName(char (&field)[33], const char* face);
// A TAB or space label: at most 4 bytes are kept (never half a double-byte character).
enum { WHITESPACE_LABEL_MAX = 4, FACE_NAME_MAX = 31 };
void StoreWhitespaceLabel(char (&field)[8], const char* label);

// The view page's values as they go into the user record.
struct ViewOptionValues {
    COLORREF normal = 0, correct = 0, error = 0, background = 0;
    CString imeFace, englishFace, spaceLabel, tabLabel;
    int fontSize = 0, charSpace = 0, rowSpace = 0;
    BOOL bold = FALSE, caret = FALSE, wordBreak = FALSE, doubleLine = FALSE;
};
void StoreViewOptions(const ViewOptionValues& v, UserRecord& user);
// The English face shown: the stored one without leading blanks, or the input-method face when
// that leaves nothing.
CString ShownEnglishFace(const UserRecord& user);

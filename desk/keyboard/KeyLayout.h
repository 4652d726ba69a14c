// The keyboard layout model: KeyRecord, the .kbl header, the built-in US layout and the reader of
// .kbl files (binary, tag "GKEYLAYOUT"). The on-screen keyboard keeps one KeyLayout.
#pragma once
#include <windows.h>
#include <cstddef>

#pragma pack(push, 1)
// One on-screen key, the same in memory and in .kbl files.
struct KeyRecord {
    BYTE State;          // KEYSTATE_*
    BYTE Normal;         // unshifted character; the virtual-key code of a modifier or lock key
    BYTE Shifted;        // with Shift (0 none)
    BYTE AltGr;          // with AltGr (0 none)
    BYTE ShiftAltGr;     // with Shift and AltGr (0 none)
    BYTE Reserved[3];
    DWORD Flags;         // kind, finger, hand, hint mark (KEYFLAG_*)
    DWORD WidthCode;     // KEYWIDTH_*
};
#pragma pack(pop)
static_assert(sizeof(KeyRecord) == 16, "KeyRecord is 16 bytes");
static_assert(offsetof(KeyRecord, Normal) == 1, "KeyRecord.Normal");
static_assert(offsetof(KeyRecord, ShiftAltGr) == 4, "KeyRecord.ShiftAltGr");
static_assert(offsetof(KeyRecord, Flags) == 8, "KeyRecord.Flags");
static_assert(offsetof(KeyRecord, WidthCode) == 12, "KeyRecord.WidthCode");

enum KeyState : BYTE { KEYSTATE_UP = 0, KEYSTATE_DOWN = 1, KEYSTATE_WRONG = 2, KEYSTATE_DISABLED = 3 };

enum : DWORD {
    KEYKIND_CHAR = 0,          // character key
    KEYKIND_LETTER = 1,        // letter key: Caps Lock swaps Normal and Shifted
    KEYKIND_MODIFIER = 2,      // modifier or lock key
    KEYFLAG_KIND_MASK = 0x000F,
    KEYFLAG_FINGER_SHIFT = 4,
    KEYFLAG_HAND_MASK = 0x0F00,   // non-zero: left hand
    KEYFLAG_HINT = 0x1000,        // run-time only
    KEYFLAG_RUNTIME_MASK = 0xF000,
};

enum KeyFinger { FINGER_THUMB = 0, FINGER_INDEX = 1, FINGER_MIDDLE = 2, FINGER_RING = 3, FINGER_LITTLE = 4 };

enum KeyWidthCode : DWORD {
    KEYWIDTH_ONE = 2, KEYWIDTH_ONE_HALF = 3, KEYWIDTH_TWO = 4, KEYWIDTH_TWO_HALF = 5,
    KEYWIDTH_SPACE = 14, KEYWIDTH_ENTER_TALL = 73, KEYWIDTH_ENTER_NARROW = 83, KEYWIDTH_PAD_TALL = 94,
};

inline DWORD KeyKind(const KeyRecord& k) { return k.Flags & KEYFLAG_KIND_MASK; }
inline int KeyFingerOf(const KeyRecord& k) { return static_cast<int>((k.Flags >> KEYFLAG_FINGER_SHIFT) & 0xF); }
inline bool IsLeftHandKey(const KeyRecord& k) { return (k.Flags & KEYFLAG_HAND_MASK) != 0; }
inline bool IsHinted(const KeyRecord& k) { return (k.Flags & KEYFLAG_HINT) != 0; }

enum {
    KEY_MAIN_SLOTS = 64,
    KEY_PAD_KEYS = 17,
    KEY_ALL_RECORDS = KEY_MAIN_SLOTS + KEY_PAD_KEYS,
    KEY_ROWS = 5,
    KEY_CAPTIONS = 9,
    KEY_CAPTION_LEN = 20,
    KBL_HEADER_SIZE = 476,
    KBL_FILE_SIZE = KBL_HEADER_SIZE + KEY_ALL_RECORDS * 16,   // 1772
};

// Captions of the special keys in the header, in this order.
enum KeyCaption { CAPTION_TAB, CAPTION_CAPSLOCK, CAPTION_ENTER, CAPTION_SHIFT, CAPTION_CTRL,
                  CAPTION_LEFT_ALT, CAPTION_RIGHT_ALT, CAPTION_NUMLOCK, CAPTION_BACK };

#pragma pack(push, 1)
struct KeyLayoutHeader {
    char LayoutTag[16];                           // "GKEYLAYOUT"
    char LayoutName[260];
    DWORD KeyCount;                               // records in use over both blocks, at most 81
    DWORD TotalLength;                            // the file is at least this long
    DWORD KeyboardLayoutType;                     // matched against the lesson sets' type
    BYTE RowKeys[KEY_ROWS];                       // main-block keys per row, top row first
    char Captions[KEY_CAPTIONS][KEY_CAPTION_LEN];
    BYTE Padding[3];
};
// A whole layout as a .kbl file holds it: the 64 main-block records are directly followed by the
// 17 numeric-pad records, so one index 0..80 addresses every key.
struct KeyLayout {
    KeyLayoutHeader Header;
    KeyRecord Keys[KEY_ALL_RECORDS];
    KeyRecord* MainBlock() { return Keys; }
    KeyRecord* NumericPad() { return Keys + KEY_MAIN_SLOTS; }
    const KeyRecord* MainBlock() const { return Keys; }
    const KeyRecord* NumericPad() const { return Keys + KEY_MAIN_SLOTS; }
};
#pragma pack(pop)
static_assert(sizeof(KeyLayoutHeader) == KBL_HEADER_SIZE, "the header is 476 bytes");
static_assert(offsetof(KeyLayoutHeader, LayoutName) == 16, "LayoutName");
static_assert(offsetof(KeyLayoutHeader, KeyCount) == 276, "KeyCount");
static_assert(offsetof(KeyLayoutHeader, TotalLength) == 280, "TotalLength");
static_assert(offsetof(KeyLayoutHeader, KeyboardLayoutType) == 284, "KeyboardLayoutType");
static_assert(offsetof(KeyLayoutHeader, RowKeys) == 288, "RowKeys");
static_assert(offsetof(KeyLayoutHeader, Captions) == 293, "Captions");
static_assert(offsetof(KeyLayoutHeader, Padding) == 473, "Padding");
static_assert(offsetof(KeyLayout, Keys) == 476, "the main block follows the header");
static_assert(sizeof(KeyLayout) == KBL_FILE_SIZE, "a complete .kbl is 1772 bytes");

// The built-in US layout ("USInternatinal", type 1).
void BuildUsLayout(KeyLayout& out);
// Main-block keys in use: the sum of the row counts.
int MainBlockKeyCount(const KeyLayoutHeader& header);

// Why a .kbl file was refused.
enum KeyLayoutError {
    KBL_OK = 0,
    KBL_ERR_OPEN,          // cannot be opened
    KBL_ERR_SHORT,         // shorter than the header, than its TotalLength, or the records
    KBL_ERR_TAG,           // not "GKEYLAYOUT"
    KBL_ERR_KEY_COUNT,     // KeyCount above 81
    KBL_ERR_ROWS,          // the row counts add up to more than the 64 main-block slots
    KBL_ERR_READ,
};

// Reads .kbl files. A file is taken whole or not at all; texts of the header are cut at their
// last byte, so every caption and the name end with a NUL.
class CKeyLayoutReader {
public:
    // FALSE with the error set when the file is refused; out is untouched then.
    BOOL Read(const char* path, KeyLayout& out);
    int GetError() const { return m_nError; }

private:
    int m_nError = KBL_OK;
};

// A quick check for choosers: the file opens (share-deny-write), is longer than 475 bytes, gives
// 476 header bytes and carries the tag; the header is copied out (NUL-terminated texts).
BOOL IsKeyLayoutFile(const char* path, KeyLayoutHeader* header);

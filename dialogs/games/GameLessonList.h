// The chooser's list of lessons: the lessons of the user's three lesson files one after another
// in one combo box, where each file's lessons begin, which entry a remembered slot and lesson
// select and which slot and lesson an entry stands for. A slot or lesson index read from user.dat
// is clamped here, so a damaged record selects a lesson of its own file, never a neighbour's.
#pragma once
#include "../../framework/KlString.h"
#include <windows.h>
#include <functional>
#include <vector>

enum { GAME_LESSON_SLOTS = 3 };

struct GameLessonSlots {
    int start[GAME_LESSON_SLOTS] = {0, 0, 0};   // entry index of each slot's first lesson
    int count = 0;                               // entries in all
    int LessonsOf(int slot) const;               // lessons of slot 1..3 (0 outside)
};

// A slot of the user record as 1..3: 0, and anything a damaged file holds outside 1..3, mean 1.
int GameSlotOf(int fileIndex);
// The entry of the lesson in the slot: the lesson clamped to the slot's lessons; the first entry
// when the slot lists none; -1 when the list is empty.
int GameLessonEntry(const GameLessonSlots& slots, int slot, int lesson);
// The slot (1..3) whose lessons hold the entry, and the lesson's index in it. FALSE for an entry
// outside the list.
BOOL GameLessonOfEntry(const GameLessonSlots& slots, int entry, int* slot, int* lesson);

// What listing a lesson file needs from its surroundings.
struct GameLessonSource {
    CString appFolder;     // ends with a backslash; a name that is no file is taken inside it
    DWORD keyboardType = 0;
    // The key references of a keyboard lesson's name expanded (null: names as they stand).
    std::function<BOOL(const char* text, CString& out, BOOL numericPad)> expandKeyRefs;
    // A failure told to the user: a string id and the path (null: nothing is shown).
    std::function<void(int messageId, const char* path)> report;
};

// The lesson names of one lesson file, in file order: a keyboard lesson set (any name not ending
// in ".itf") or an input-method lesson set. An empty name lists nothing. A keyboard set made for
// another keyboard layout type (and not a numeric-pad set) is told with 51039 and not taken; a
// missing file with 51020, one that does not load with 51018; each lists nothing.
std::vector<CString> ListGameLessons(const char* path, const GameLessonSource& source);
// The path a lesson file is read from: as given when it names a file, else inside the folder.
CString GameLessonFilePath(const char* path, const char* appFolder);

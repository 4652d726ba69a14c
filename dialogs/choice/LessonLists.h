// Lesson files for the choosers: what kind of set a file is and its name, and the lessons of a
// keyboard or input-method set listed in an icon view list. The lesson choice and the game
// chooser share them.
#pragma once
#include "ChoiceContext.h"
#include "../../skin/controls/ViewListWnd.h"
#include <vector>

class CImeKeyboardWnd;

enum TrainFileKind { TRAIN_FILE_NONE = 0, TRAIN_FILE_KEYBOARD = 1, TRAIN_FILE_IME = 2 };

// Probes a lesson file: a path ending in ".itf" (any case) as an input-method set, any other as
// a keyboard set. name is the set's name or string 139 ("Undefine "), description the
// input-method set's description, kind a TrainFileKind. A keyboard set made for a keyboard layout
// type other than layoutType (unless it is a numeric-pad set) shows message 51039 (owner the
// window given) and answers FALSE with its name and kind; so does a keyboard file that does not
// probe. An input-method file answers TRUE, with kind 0 when it does not probe.
BOOL ProbeTrainFile(const char* path, CString& name, CString& description, int& kind, DWORD layoutType,
                    const ChoiceContext& ctx, CWnd* owner);

// Lists the lessons of a keyboard set: a separator where the level changes, names and
// descriptions with their key references expanded by the keyboard (when given), the lesson time
// in the subtitle, image row 1 for numeric-pad lessons. With lessonNumbers the lessons' numbers
// are collected and the lesson numbered key is selected, else the first. A file that is missing
// (51020) or does not load (51018) leaves the list empty and answers FALSE.
BOOL ListLessonSetLessons(const char* path, CViewListWnd& list, CWnd* owner, std::vector<int>* lessonNumbers,
                          int key, const CImeKeyboardWnd* keyboard, const ChoiceContext& ctx);
// The same for an input-method set (read without its code file): a separator before each new
// category, ordinals for lessonNumbers.
BOOL ListImeLessons(const char* path, CViewListWnd& list, CWnd* owner, std::vector<int>* lessonNumbers, int key,
                    const ChoiceContext& ctx);

// A lesson subtitle: "Time:%dmin  %s" of the string service with the minutes and the description
// when minutes is above 0, else the description.
CString LessonSubtitle(const ChoiceContext& ctx, int minutes, const char* description);

/*
 * Maps the entries of one combo list to slot and lesson pairs and back, and reads the names of a
 * single lesson file. Both directions of the mapping rest on GameLessonSlots: start must not fall
 * from slot to slot, and count must close the last one, before GameLessonEntry or
 * GameLessonOfEntry is asked. ListGameLessons knows nothing of slots; it tells a failure through
 * the source's callback and answers with an empty list.
 */
#include "GameLessonList.h"
#include "../../app/PathHelpers.h"
#include "../../desk/content/ImeTrainFile.h"
#include "../../desk/content/KbTrainFile.h"

int GameLessonSlots::LessonsOf(int slot) const
{
    if (slot < 1 || slot > GAME_LESSON_SLOTS) return 0;
    // A slot ends where the next one starts, the last one at count: start {0, 4, 4} with count 9
    // gives 4, 0 and 5 lessons.
    const int end = slot < GAME_LESSON_SLOTS ? start[slot] : count;
    const int n = end - start[slot - 1];
    return n > 0 ? n : 0;
}

int GameSlotOf(int fileIndex) { return fileIndex >= 1 && fileIndex <= GAME_LESSON_SLOTS ? fileIndex : 1; }

int GameLessonEntry(const GameLessonSlots& slots, int slot, int lesson)
{
    if (slots.count <= 0) return -1;
    slot = GameSlotOf(slot);
    const int lessons = slots.LessonsOf(slot);
    // Without this return the clamp below would make the lesson -1 and select the entry before the
    // slot's start.
    if (lessons == 0) return 0;
    if (lesson < 0) lesson = 0;
    if (lesson >= lessons) lesson = lessons - 1;
    return slots.start[slot - 1] + lesson;
}

BOOL GameLessonOfEntry(const GameLessonSlots& slots, int entry, int* slot, int* lesson)
{
    if (entry < 0 || entry >= slots.count) return FALSE;
    // An empty slot shares its start with the next one, and the strict comparisons pass over it:
    // with start {0, 4, 4}, entry 4 is lesson 0 of slot 3.
    const int s = entry < slots.start[1] ? 1 : (entry < slots.start[2] ? 2 : 3);
    if (slot) *slot = s;
    if (lesson) *lesson = entry - slots.start[s - 1];
    return TRUE;
}

CString GameLessonFilePath(const char* path, const char* appFolder)
{
    if (!path) return CString();
    if (FileExists(path) || !appFolder) return CString(path);
    CString full;
    MakeFullPath(full, appFolder, path);
    return full;
}

namespace {
BOOL EndsWithNoCase(const CString& text, const char* tail)
{
    // The length is tested first, since a text shorter than the tail would put the pointer before
    // its beginning.
    const int n = lstrlenA(tail);
    return text.GetLength() >= n && lstrcmpiA(text.GetString() + text.GetLength() - n, tail) == 0;
}

void Report(const GameLessonSource& source, int messageId, const char* path)
{
    if (source.report) source.report(messageId, path);
}
}  // namespace

std::vector<CString> ListGameLessons(const char* path, const GameLessonSource& source)
{
    std::vector<CString> names;
    CString name = path ? path : "";
    name.Trim();
    if (name.IsEmpty()) return names;
    const CString file = GameLessonFilePath(name, source.appFolder);
    if (EndsWithNoCase(name, ".itf")) {
        if (!FileExists(file)) {
            Report(source, 51020, name);
            return names;
        }
        CImeTrainFile set;
        ImeTrainHeader header{};
        const ImeTrainLesson* lessons = set.Load(file, FALSE, nullptr) ? set.GetHeader(&header) : nullptr;
        if (!lessons) {
            Report(source, 51018, name);
            return names;
        }
        for (int i = 0; i < set.GetLessonCount(); ++i) names.push_back(CString(lessons[i].Name));
        return names;
    }
    KbTrainHeader probed{};
    // A header that cannot be probed is no refusal here: the file falls through to the existence
    // and load tests, which have their own messages.
    if (ProbeHeader(file, &probed) && probed.TrainType != KBTRAIN_NUMERIC_PAD_SET &&
        static_cast<DWORD>(probed.KeyboardLayoutType) != source.keyboardType) {
        Report(source, 51039, name);
        return names;
    }
    if (!FileExists(file)) {
        Report(source, 51020, name);
        return names;
    }
    CKbTrainFile set;
    if (!set.Load(file)) {
        Report(source, 51018, name);
        return names;
    }
    KbTrainHeader header{};
    set.GetHeader(&header);
    const BOOL numericPad = header.TrainType == KBTRAIN_NUMERIC_PAD_SET;
    for (int i = 0; i < set.GetLessonCount(); ++i) {
        CString lesson, expanded;
        set.GetLessonName(i, lesson);
        // A name the callback does not expand is listed as stored, so entry i stays lesson i of
        // the file.
        if (source.expandKeyRefs && source.expandKeyRefs(lesson, expanded, numericPad)) lesson = expanded;
        names.push_back(lesson);
    }
    return names;
}

/*
 * Identifies lesson files and fills the choosers' list with their lessons. Both list functions
 * follow the same path: clear the list and the numbers, find the file, load it, add one item per
 * lesson, then select the remembered lesson. They clear first, so a failure leaves no lessons of
 * an earlier file behind. Messages name the path as the caller gave it, not the full path that was
 * tried.
 */
#include "LessonLists.h"
#include "ChoiceTexts.h"
#include "../../app/PathHelpers.h"
#include "../../app/StringRes.h"
#include "../../desk/content/ImeTrainFile.h"
#include "../../desk/content/KbTrainFile.h"
#include "../../desk/keyboard/ImeKeyboardWnd.h"
#include "../../framework/WaitCursor.h"

namespace {
bool EndsWithItf(const CString& path)
{
    return path.GetLength() >= 4 && path.Right(4).CompareNoCase(".itf") == 0;
}

// The file a lesson list reads: the path, else the path in the program folder; empty with
// message 51020 when neither names a file.
CString ExistingLessonFile(const char* path, const ChoiceContext& ctx, CWnd* owner)
{
    // The path is tried as it stands first, so a relative one may be found from the current
    // directory before the program folder is considered.
    if (FileExists(path)) return CString(path);
    CString full;
    MakeFullPath(full, ctx.programFolder, path);
    if (FileExists(full)) return full;
    ctx.Message(51020, path, owner);
    return CString();
}

// The key references of a lesson text as the keyboard shows them.
CString Expanded(const CImeKeyboardWnd* keyboard, const CString& text, BOOL numericPad)
{
    CString out;
    // Without a keyboard, or when the expansion fails, the text is shown with its references
    // unchanged.
    if (keyboard && keyboard->ExpandKeyRefs(text, out, numericPad)) return out;
    return text;
}

// Selects the remembered item, else the first, and shows it.
void FinishList(CViewListWnd& list, int remembered)
{
    // -1 means that no lesson matched the key.
    const int sel = remembered >= 0 ? remembered : 0;
    list.SetSel(sel);
    list.EnsureVisible(sel);
    list.Redraw();
}
}  // namespace

CString LessonSubtitle(const ChoiceContext& ctx, int minutes, const char* description)
{
    if (minutes <= 0) return CString(description);
    return FormatFromString(ctx.Text(52012), "Time:%dmin  %s", "ds", minutes, description ? description : "");
}

// Callers can rely on kind and name being set on every return, and on description being empty
// except for an input-method set that was read.
BOOL ProbeTrainFile(const char* path, CString& name, CString& description, int& kind, DWORD layoutType,
                    const ChoiceContext& ctx, CWnd* owner)
{
    kind = TRAIN_FILE_NONE;
    description.Empty();
    const CString file = path ? path : "";
    if (file.IsEmpty()) {
        name = ctx.Text(139);
        return FALSE;
    }
    if (!EndsWithItf(file)) {
        KbTrainHeader header{};
        if (!ProbeHeader(file, &header)) {
            name = ctx.Text(139);
            return FALSE;
        }
        kind = TRAIN_FILE_KEYBOARD;
        name = FieldText(header.Name);
        // Kind and name are already filled in here, so the caller can still show what the rejected
        // set is. Numeric-pad sets skip the comparison because they do not depend on the layout
        // type.
        if (header.TrainType != KBTRAIN_NUMERIC_PAD_SET && static_cast<DWORD>(header.KeyboardLayoutType) != layoutType) {
            ctx.Message(51039, file, owner);
            return FALSE;
        }
        return TRUE;
    }
    ImeTrainHeader header{};
    if (ProbeHeader(file, &header)) {
        kind = TRAIN_FILE_IME;
        name = FieldText(header.Name);
        description = FieldText(header.Description);
    } else {
        name = ctx.Text(139);
    }
    // TRUE is returned even when the header could not be read; callers tell that case by kind
    // still being TRAIN_FILE_NONE.
    return TRUE;
}

// The numbers are collected in the order of the items, so a list selection can be turned back into
// a lesson number. The key is compared only when lessonNumbers is given; otherwise the first
// lesson is selected.
BOOL ListLessonSetLessons(const char* path, CViewListWnd& list, CWnd* owner, std::vector<int>* lessonNumbers,
                          int key, const CImeKeyboardWnd* keyboard, const ChoiceContext& ctx)
{
    list.RemoveAll();
    if (lessonNumbers) lessonNumbers->clear();
    if (!path || !*path) return FALSE;
    CWaitCursor wait;
    const CString file = ExistingLessonFile(path, ctx, owner);
    if (file.IsEmpty()) return FALSE;
    CKbTrainFile set;
    if (!set.Load(file)) {
        ctx.Message(51018, path, owner);
        return FALSE;
    }
    KbTrainHeader header{};
    const KbTrainLesson* lessons = set.GetHeader(&header);
    const BOOL numericPad = header.TrainType == KBTRAIN_NUMERIC_PAD_SET;
    int remembered = -1;
    ViewListItem* previous = nullptr;
    for (int i = 0; lessons && i < set.GetLessonCount(); ++i) {
        const KbTrainLesson& lesson = lessons[i];
        // A change of level shows only when the next lesson is reached, so the mark goes on the
        // item before it: levels 1, 1, 2 mark the second item. The pointer is used before the next
        // AddItem and then replaced, so it need not outlive a change of the list.
        if (previous && i > 0 && lesson.Level != lessons[i - 1].Level) previous->separator = 1;
        const CString title = Expanded(keyboard, FieldText(lesson.Name), numericPad);
        const CString description = Expanded(keyboard, FieldText(lesson.Description), numericPad);
        previous = list.AddItem(title, LessonSubtitle(ctx, lesson.Timing, description), lesson.Group ? 1 : 0, TRUE);
        if (lessonNumbers) {
            lessonNumbers->push_back(lesson.Number);
            // The first lesson with the key wins if several carry the same number. The lesson was
            // just added, so its item is the last one.
            if (lesson.Number == key && remembered < 0) remembered = list.GetCount() - 1;
        }
    }
    FinishList(list, remembered);
    return TRUE;
}

BOOL ListImeLessons(const char* path, CViewListWnd& list, CWnd* owner, std::vector<int>* lessonNumbers, int key,
                    const ChoiceContext& ctx)
{
    list.RemoveAll();
    if (lessonNumbers) lessonNumbers->clear();
    if (!path || !*path) return FALSE;
    CWaitCursor wait;
    const CString file = ExistingLessonFile(path, ctx, owner);
    if (file.IsEmpty()) return FALSE;
    CImeTrainFile set;
    if (!set.Load(file, FALSE, nullptr)) {
        ctx.Message(51018, path, owner);
        return FALSE;
    }
    const ImeTrainLesson* lessons = set.GetHeader(nullptr);
    int remembered = -1;
    ViewListItem* previous = nullptr;
    for (int i = 0; lessons && i < set.GetLessonCount(); ++i) {
        const ImeTrainLesson& lesson = lessons[i];
        // The flag belongs to the lesson that opens a category, so the separator is set on the
        // item before it. A flag on the very first lesson has no item to mark.
        if (previous && lesson.NewCategoryStart) previous->separator = 1;
        const CString description = FieldText(lesson.Description);
        previous = list.AddItem(FieldText(lesson.Name), LessonSubtitle(ctx, lesson.TrainTime, description), 0, TRUE);
        if (lessonNumbers) {
            lessonNumbers->push_back(lesson.Ordinal);
            if (lesson.Ordinal == key && remembered < 0) remembered = list.GetCount() - 1;
        }
    }
    FinishList(list, remembered);
    return TRUE;
}

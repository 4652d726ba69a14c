// The desk's Tutorial and Examine commands around their choice dialogs, the description of a
// lesson set at its start, and the lesson files checked against the keyboard.
#include "TypingDeskWnd.h"
#include "DeskChoiceService.h"
#include "DeskModalScope.h"
#include "../content/KbTrainFile.h"
#include "../keyboard/KeyLayout.h"
#include "../content/TypingContent.h"
#include "../../app/AppServices.h"

namespace {
bool EndsWithItf(const CString& path)
{
    // The length is tested first, so a shorter name is refused outright. Case does not count:
    // "A.ITF" matches.
    return path.GetLength() >= 4 && path.Right(4).CompareNoCase(".itf") == 0;
}

CString ProgramFolder() { return CString(GetAppServices().m_szAppFolder); }
}  // namespace

POINT CTypingDeskWnd::ChoiceAnchor() const
{
    RECT rc{};
    GetWindowRect(&rc);
    // A desk whose right edge is at 1000 and top at 100 gives (1000, 150).
    return POINT{rc.right, rc.top + 50};
}

void CTypingDeskWnd::OnDeskTutorial()
{
    if (!m_pChoices || !m_pUser) return;
    SetCurrentDirectoryA(ProgramFolder());
    LessonChoiceRequest request;
    request.anchor = ChoiceAnchor();
    request.tab = m_pUser->Tutorial_FileIndex;
    request.lesson = m_pUser->Train_Lesson;
    request.comprehensive = m_pUser->ColligateTrain;
    request.openSound = TRUE;
    request.keyboard = &m_keyboard;
    request.viewHost = &m_viewHost;
    request.layoutType = m_keyboard.Layout().Header.KeyboardLayoutType;
    LessonChoiceAnswer answer;
    {
        // The scope covers the dialog alone. It ends with this block, on the early return too, so
        // StartTutorial runs after the desk has left its modal state.
        CDeskModalScope modal(*this);
        const INT_PTR result = m_pChoices->ChooseLesson(*this, request, answer);
        if (modal.QuitHeld() || result != IDOK) return;
    }
    // OK on an empty list chooses nothing.
    if (answer.file.IsEmpty()) return;
    m_strLessonFile = answer.file;
    m_pUser->Train_Lesson = answer.lesson;
    m_pUser->ColligateTrain = m_pUser->AlwaysColligateTrain = answer.comprehensive ? 1 : 0;
    StartTutorial(TRUE, FALSE, TRUE);
}

void CTypingDeskWnd::OnDeskExamine()
{
    if (!m_pChoices || !m_pUser) return;
    SetCurrentDirectoryA(ProgramFolder());
    TestTextChoiceRequest request;
    request.anchor = ChoiceAnchor();
    request.tab = m_pUser->TestFile_PathIndex;
    CString path;
    {
        CDeskModalScope modal(*this);
        const INT_PTR result = m_pChoices->ChooseTestText(*this, request, path);
        // Unlike the lesson choice, an empty path after OK is not stopped here; it goes on to
        // StartTest.
        if (modal.QuitHeld() || result == IDCANCEL) return;
    }
    m_strTestFile = path;
    StartTest(TRUE);
}

void CTypingDeskWnd::ShowLessonDescription()
{
    if (!m_pChoices || !m_pUser || !m_pContent) return;
    if (m_pContent->m_strDescription.IsEmpty() || !m_pUser->AllowTutorialTips) return;
    // Starts as TRUE, since the line above has returned for a user who turned the descriptions
    // off. The box can therefore only keep them on or turn them off.
    BOOL always = m_pUser->AllowTutorialTips;
    {
        CDeskModalScope modal(*this);
        m_pChoices->ShowTutorialDescription(*this, m_pContent->m_strDescription, always);
    }
    m_pUser->AllowTutorialTips = always ? 1 : 0;
}

// Works in two passes: the first empties the slots whose file does not fit the user's keyboard
// layout, the second fills empty slots from the Tutorial folder. If the layout file cannot be read
// there is nothing to compare with, and the record stays as it is.
void CTypingDeskWnd::CheckTutorialFiles(UserRecord* user)
{
    if (!user) return;
    const CString folder = ProgramFolder();
    CString layoutPath;
    layoutPath.Format("%sKBLayout\\%s.kbl", folder.GetString(), FieldText(user->Keyboard_LayoutFile).GetString());
    KeyLayoutHeader layout{};
    if (!IsKeyLayoutFile(layoutPath, &layout)) return;
    // Lesson names are stored relative to the program folder, as "Tutorial\name.btf", so it must
    // be current before their headers are read.
    SetCurrentDirectoryA(folder);
    // A numeric pad set suits every layout; any other must have the layout's own type.
    auto suits = [&](const KbTrainHeader& h) {
        return h.TrainType == KBTRAIN_NUMERIC_PAD_SET || static_cast<DWORD>(h.KeyboardLayoutType) == layout.KeyboardLayoutType;
    };
    // Pointers to whole arrays, so that sizeof *slot is the full 260 bytes. The order matters: the
    // second pass uses the train type, 0 to 2, as the index.
    char (*slots[3])[260] = {&user->Tutorial_File_1, &user->Tutorial_File_2, &user->Tutorial_File_3};
    for (auto slot : slots) {
        const CString file = FieldText(*slot);
        KbTrainHeader header{};
        const BOOL read = ProbeHeader(file, &header);
        // A file whose header was read is judged by it. One that could not be read keeps its slot
        // only if its name ends in .itf.
        if (read ? !suits(header) : !EndsWithItf(file)) memset(*slot, 0, sizeof *slot);
    }
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA(folder + "Tutorial\\*.btf", &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        CString name;
        name.Format("Tutorial\\%s", fd.cFileName);
        KbTrainHeader header{};
        if (!ProbeHeader(name, &header) || !suits(header)) continue;
        // The train type names the slot; a set of any other type fills none.
        if (header.TrainType < 0 || header.TrainType > 2) continue;
        char (&slot)[260] = *slots[header.TrainType];
        // The first fitting file found takes the slot, and a choice that survived the first pass
        // is never replaced. With two sets of type 1 and slots[1] empty, the second set found is
        // ignored.
        if (!slot[0]) SetFieldText(slot, name);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
}

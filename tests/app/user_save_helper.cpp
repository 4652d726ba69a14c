// Writes one user's record back to user.dat again and again through the program's own quit path
// until it is killed: the child of the kill test. Each write stamps a new generation into the
// record, so that the test can tell a whole record from one made of two writes.
//     user_save_helper <user.dat> <ready event> <user id> [marker]
#include "AppServices.h"
#include "UserSaveStamp.h"
#include <cstdlib>

CAppServices g_app;

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const int id = atoi(argv[3]);
    if (!g_app.m_userFile.Open(argv[1]) || !g_app.m_userFile.MoveFirst()) return 3;
    UserRecord user{};
    bool found = false;
    for (DWORD i = 0; i < g_app.m_userFile.m_nCount && !found; ++i) {
        if (i > 0 && !g_app.m_userFile.MoveNext()) break;
        if (!g_app.m_userFile.GetRecord(&user)) break;
        found = user.UserID == id;
    }
    if (!found) return 4;
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    g_app.m_pUser = &user;
    DWORD generation = 0;
    StampOf(user, generation);
    for (;;) {
        StampUser(user, ++generation);
        g_app.WriteCurrentUserBack();
        if (ready) {
            SetEvent(ready);
            CloseHandle(ready);
            ready = nullptr;
        }
    }
}

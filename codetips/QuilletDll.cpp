// Quillet.dll: the process-wide module state and the three entry points.
#include "Quillet.h"

#include "WinCodePage.h"
#include "core/Module.h"

#include <windows.h>

#include <new>
#include <type_traits>

namespace {

// ".\imecodetips\五笔86版.ct", the file name in the ANSI code page (GBK).
const char kTablePath[] = ".\\imecodetips\\\xCE\xE5\xB1\xCA" "86" "\xB0\xE6" ".ct";
const char kMissingTableText[] = "Failed to load the code tips file for examples!";

quillet::Module* g_module = nullptr;  // null until attach and after detach

// The path is relative, so it resolves against the process's current directory. A missing file
// brings up the message but keeps the module, so the entry points go on calling it.
void Attach() {
    g_module = new (std::nothrow) quillet::Module(quillet::WindowsAnsiCodePage());
    if (!g_module) return;
    if (g_module->LoadFile(kTablePath) == quillet::LoadStatus::Missing)
        MessageBoxA(nullptr, kMissingTableText, "", MB_OK);
}

void Detach() {
    delete g_module;
    g_module = nullptr;
}

}  // namespace

extern "C" {

int QUILLET_CALL GetWordCode(const char* word, char* codes, int /*unused*/) {
    // Null also when the allocation in Attach failed; the word then counts as not found and codes
    // is left untouched.
    if (!g_module) return 0;
    return g_module->GetWordCode(word, codes);
}

int QUILLET_CALL FeedKey(unsigned char key, char* code, char** candidates, int* count) {
    if (!g_module) return FEEDKEY_PASS;
    return g_module->FeedKey(key, code, candidates, count);
}

// Needs no module, so it answers even when none was allocated.
void QUILLET_CALL GetCodeLimits(int* maxCodeLength, int* digitsInCode) {
    quillet::GetCodeLimits(maxCodeLength, digitsInCode);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) Attach();
    else if (reason == DLL_PROCESS_DETACH) Detach();
    // Success is reported whatever Attach did, so a missing table does not keep the DLL from
    // loading.
    return TRUE;
}

}  // extern "C"

// Binding by ordinal checks no types, so a drift from the header must stop the build here.
static_assert(std::is_same<decltype(&GetWordCode), PFN_GETWORDCODE>::value, "ordinal 1 type");
static_assert(std::is_same<decltype(&FeedKey), PFN_FEEDKEY>::value, "ordinal 2 type");
static_assert(std::is_same<decltype(&GetCodeLimits), PFN_GETCODELIMITS>::value, "ordinal 3 type");

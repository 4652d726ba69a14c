// Binding the code-tips module Quillet by ordinal.
#pragma once
#include "../codetips/Quillet.h"
#include <windows.h>

struct CodeModuleBinding {
    HMODULE module = nullptr;
    PFN_GETWORDCODE getWordCode = nullptr;
    PFN_FEEDKEY feedKey = nullptr;
    PFN_GETCODELIMITS getCodeLimits = nullptr;
    PFN_SETCODEFILE setCodeFile = nullptr;
};

enum class CodeModuleResult {
    Skipped,     // no module name: go on without the module and without asking
    Bound,       // loaded with ordinals 1 and 2 (3 and 4 when present)
    Incomplete,  // not loaded, or ordinal 1 or 2 missing: the user is asked whether to go on
};

// Loads folder + name and binds its ordinals in the order 2, 1, 3, 4. Whatever was bound stays
// bound and a loaded module stays loaded, also when the result is Incomplete.
CodeModuleResult BindCodeModule(const char* folder, const char* name, CodeModuleBinding& out);
// Unloads the module and clears the binding.
void ReleaseCodeModule(CodeModuleBinding& binding);

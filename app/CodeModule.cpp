/*
 * Loads a library and looks up its functions by ordinal; the resulting binding goes to
 * ReleaseCodeModule once it is no longer used.
 */
#include "CodeModule.h"
#include "../framework/KlString.h"

CodeModuleResult BindCodeModule(const char* folder, const char* name, CodeModuleBinding& out)
{
    // This only overwrites the handle: release a binding that still holds a module before reusing
    // it.
    out = CodeModuleBinding{};
    if (!name || !*name) return CodeModuleResult::Skipped;
    // The parts are joined without a separator, so a non-empty folder must end in a backslash.
    CString path = CString(folder ? folder : "") + name;
    out.module = LoadLibraryA(path);
    if (!out.module) return CodeModuleResult::Incomplete;

    // Through void* so that the compiler accepts the change of function type.
    auto ordinal = [&](int n) { return reinterpret_cast<void*>(GetProcAddress(out.module, MAKEINTRESOURCEA(n))); };
    out.feedKey = reinterpret_cast<PFN_FEEDKEY>(ordinal(QUILLET_ORDINAL_FEEDKEY));
    out.getWordCode = reinterpret_cast<PFN_GETWORDCODE>(ordinal(QUILLET_ORDINAL_GETWORDCODE));
    out.getCodeLimits = reinterpret_cast<PFN_GETCODELIMITS>(ordinal(QUILLET_ORDINAL_GETCODELIMITS));
    out.setCodeFile = reinterpret_cast<PFN_SETCODEFILE>(ordinal(QUILLET_ORDINAL_SETCODEFILE));
    // Even when Bound, getCodeLimits and setCodeFile may be null.
    return (out.feedKey && out.getWordCode) ? CodeModuleResult::Bound : CodeModuleResult::Incomplete;
}

void ReleaseCodeModule(CodeModuleBinding& binding)
{
    if (binding.module) FreeLibrary(binding.module);
    binding = CodeModuleBinding{};
}

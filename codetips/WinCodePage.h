// The system ANSI code page (GetACP) as the core's CodePage: MultiByteToWideChar and
// WideCharToMultiByte, the only place where Quillet's ANSI text and UTF-16 meet.
#pragma once
#include "core/CodePage.h"

namespace quillet {
const CodePage& WindowsAnsiCodePage();
}

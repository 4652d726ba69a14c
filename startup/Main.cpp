// The program's one application object.
#include "TypingApp.h"

CTypingApp theApp;

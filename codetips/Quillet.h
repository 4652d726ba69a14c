/* Quillet, the code-tips module: the entry points as both sides see them.
   Keyloom binds them by ordinal; Quillet.dll defines them. Plain C, no windows.h. */
#ifndef QUILLET_H
#define QUILLET_H

/* Every entry point uses the Win32 standard calling convention (callee pops its arguments). */
#if defined(_WIN32)
#define QUILLET_CALL __stdcall
#else
#define QUILLET_CALL
#endif

/* Ordinals; the module exports 1 to 3 only, by ordinal and with no names. */
#define QUILLET_ORDINAL_GETWORDCODE   1
#define QUILLET_ORDINAL_FEEDKEY       2
#define QUILLET_ORDINAL_GETCODELIMITS 3
#define QUILLET_ORDINAL_SETCODEFILE   4 /* asked for by Keyloom, never exported */

/* Results of FeedKey. */
#define FEEDKEY_COMPOSING 0
#define FEEDKEY_COMMIT    1
#define FEEDKEY_PASS      2

/* Sizes of the caller's buffers. */
#define QUILLET_CODES_BUFFER     33  /* GetWordCode: all codes of a word, blank-separated */
#define QUILLET_CODE_BUFFER      129 /* FeedKey: the composition (a committed word replaces it) */
#define QUILLET_MAX_CANDIDATES   64
#define QUILLET_CANDIDATE_BUFFER 129
#define QUILLET_EMPTY_CODE_BYTE  0x80 /* the bar passes this byte for an empty composition */

#ifdef __cplusplus
extern "C" {
#endif

/* Ordinal 1: codes of an ANSI word -> 1 found (codes filled, maybe ""), 0 not found or null. */
typedef int (QUILLET_CALL *PFN_GETWORDCODE)(const char* word, char* codes, int unused);
/* Ordinal 2: one keystroke into the composition -> FEEDKEY_COMPOSING, FEEDKEY_COMMIT or FEEDKEY_PASS.
   candidates is an array of QUILLET_MAX_CANDIDATES pointers to QUILLET_CANDIDATE_BUFFER bytes. */
typedef int (QUILLET_CALL *PFN_FEEDKEY)(unsigned char key, char* code, char** candidates, int* count);
/* Ordinal 3: the longest code and whether codes hold digits (Quillet writes 4 and 0). */
typedef void (QUILLET_CALL *PFN_GETCODELIMITS)(int* maxCodeLength, int* digitsInCode);
/* The fourth ordinal: the full path of the .ct table the user chose. Quillet does not export it. */
typedef void (QUILLET_CALL *PFN_SETCODEFILE)(const char* path);

#ifdef __cplusplus
}
#endif

#endif

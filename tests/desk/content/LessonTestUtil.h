// Shared by the lesson and content tests: fixture copies, a fixed random source, GBK text.
#pragma once
#include "desk/content/CodePageText.h"
#include "TempDir.h"
#include <string>

inline std::string FixturePath(const std::string& name)
{
    return std::string(KL_FIXTURES_DIR) + "\\lessons\\" + name;
}

// A copy of a fixture in the temporary folder (the INI readers write into the files they read).
inline std::string CopyFixture(const TempDir& dir, const std::string& name)
{
    return dir.write(name, TempDir::read(FixturePath(name)));
}

// A fixed, repeatable random source.
inline unsigned& TestSeed() { static unsigned seed = 1; return seed; }
inline int TestRandom()
{
    TestSeed() = TestSeed() * 1103515245u + 12345u;
    return static_cast<int>((TestSeed() >> 16) & 0x7FFF);
}
inline int ZeroRandom() { return 0; }

inline std::string Gbk(const std::wstring& text) { return WideToAnsi(text.c_str(), static_cast<int>(text.size())); }

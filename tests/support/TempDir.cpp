/*
 * Gives each test a folder of its own under the system's temporary path, and the helpers that
 * fill, read, copy and delete such trees. The constructor creates the folder and the destructor
 * hands it to RemoveTree, so paths from it are good only while the object lives.
 */
#include "TempDir.h"
#include <fstream>
#include <sstream>

TempDir::TempDir()
{
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    static LONG counter = 0;
    for (;;) {
        char name[MAX_PATH];
        wsprintfA(name, "%skltest_%lu_%ld\\", base, GetCurrentProcessId(), InterlockedIncrement(&counter));
        if (CreateDirectoryA(name, nullptr)) { m_path = name; break; }
    }
}

TempDir::~TempDir() { RemoveTree(m_path); }

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    std::string full = m_path + name;
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    // The stream closes on return, so the bytes are written out before the caller uses the path.
    return full;
}

std::string TempDir::read(const std::string& fullPath)
{
    std::ifstream in(fullPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void RemoveTree(const std::string& folder)
{
    std::string root = folder;
    if (!root.empty() && root.back() != '\\') root += '\\';
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((root + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = root + name;
            // DeleteFile refuses read-only files, so the attributes are reset first.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(full);
            else { SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL); DeleteFileA(full.c_str()); }
        } while (FindNextFileA(h, &fd));
        // An open search handle can keep the folder from being removed.
        FindClose(h);
    }
    RemoveDirectoryA(root.c_str());
}

bool CopyTree(const std::string& from, const std::string& to)
{
    std::string src = from, dst = to;
    if (src.back() != '\\') src += '\\';
    if (dst.back() != '\\') dst += '\\';
    CreateDirectoryA(dst.c_str(), nullptr);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((src + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        // The copy stands before "&& ok", so the remaining entries are still copied after one
        // fails.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ok = CopyTree(src + name, dst + name) && ok;
        else ok = CopyFileA((src + name).c_str(), (dst + name).c_str(), FALSE) && ok;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return ok;
}

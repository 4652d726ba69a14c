// A temporary folder for one test, removed with everything in it at the end.
#pragma once
#include <windows.h>
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with a backslash.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + name; }
    // Writes bytes as they are (no line-end conversion) and returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    static std::string read(const std::string& fullPath);

private:
    std::string m_path;
};

// Removes a folder tree; used for test folders only.
void RemoveTree(const std::string& folder);
// Copies a folder tree (files and subfolders).
bool CopyTree(const std::string& from, const std::string& to);

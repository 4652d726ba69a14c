// The memory file systems that ctest mounts for some tests (tools/test-disks.sh): a small disk
// that a test fills up to see what a full disk does, and a fast one for the kill tests.
#pragma once
#include <string>

// The folder of the small disk, ending with a backslash; empty when none is mounted.
std::string SmallDiskFolder();
// The folder of the fast disk; empty when none is mounted.
std::string FastDiskFolder();

// Fills the disk of a folder to its last byte with a file of its own while it lives.
class DiskFiller {
public:
    explicit DiskFiller(const std::string& folder);
    ~DiskFiller();
    DiskFiller(const DiskFiller&) = delete;
    DiskFiller& operator=(const DiskFiller&) = delete;
    // Room for nothing more: a one-byte file can no longer be written.
    bool Full() const;
    // Gives the room back.
    void Release();

private:
    std::string m_folder, m_path;
};

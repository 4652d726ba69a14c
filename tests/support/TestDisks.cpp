#include "TestDisks.h"
#include <windows.h>
#include <vector>

namespace {
// A mounted disk of the test build: its folder when it is a file system of its own, small enough
// to be one of ours (a plain folder on the build's disk would be huge).
std::string TestDisk(const char* name, ULONGLONG maxBytes)
{
#ifdef KL_BUILD_DIR
    const std::string folder = std::string(KL_BUILD_DIR) + "\\testdisks\\" + name + "\\";
    ULARGE_INTEGER freeToCaller{}, total{}, freeTotal{};
    if (!GetDiskFreeSpaceExA(folder.c_str(), &freeToCaller, &total, &freeTotal)) return "";
    if (total.QuadPart == 0 || total.QuadPart > maxBytes) return "";
    return folder;
#else
    (void)name;
    (void)maxBytes;
    return "";
#endif
}

bool WriteBytes(HANDLE file, DWORD count)
{
    std::vector<char> block(count, 'F');
    DWORD put = 0;
    return WriteFile(file, block.data(), count, &put, nullptr) && put == count;
}
}  // namespace

std::string SmallDiskFolder() { return TestDisk("full", 1024 * 1024); }
std::string FastDiskFolder() { return TestDisk("fast", 64 * 1024 * 1024); }

DiskFiller::DiskFiller(const std::string& folder) : m_folder(folder), m_path(folder + "filler.bin")
{
    HANDLE file = CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // Large blocks first, then ever smaller ones down to single bytes.
    for (DWORD block = 65536; block > 0; block /= 2) {
        while (WriteBytes(file, block)) {
        }
    }
    CloseHandle(file);
}

DiskFiller::~DiskFiller() { Release(); }

void DiskFiller::Release()
{
    if (!m_path.empty()) DeleteFileA(m_path.c_str());
    m_path.clear();
}

bool DiskFiller::Full() const
{
    const std::string probe = m_folder + "probe.bin";
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return true;
    const bool wrote = WriteBytes(file, 1);
    CloseHandle(file);
    DeleteFileA(probe.c_str());
    return !wrote;
}

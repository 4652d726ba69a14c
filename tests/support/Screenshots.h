// Where window tests keep the pictures they take: build\screenshots, made on first use.
#pragma once
#include <windows.h>
#include <string>

#ifdef KL_BUILD_DIR
inline std::string ShotPath(const std::string& name)
{
    std::string dir = std::string(KL_BUILD_DIR) + "\\screenshots\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir + name;
}
#endif

#pragma once

#include <cstdint>

// The four-part file version stamped into an executable by the build. The build generates one
// definition of tagmira_build_version (BuildVersion.cpp.in) and places it in its own ELF
// section, where ElfVersionStamp finds it again in any executable file.
struct TagmiraBuildVersion {
    char magic[8];          // "TGMVERS" and a zero byte
    std::uint16_t parts[4]; // major, minor, release, build in the executable's byte order
};

inline constexpr const char *tagmiraVersionSection = ".tagmira_version";
inline constexpr char tagmiraVersionMagic[8] = {'T', 'G', 'M', 'V', 'E', 'R', 'S', '\0'};

extern "C" const TagmiraBuildVersion tagmira_build_version;

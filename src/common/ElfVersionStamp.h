#pragma once

#include <QString>
#include <array>
#include <optional>

// Reads the build's version stamp back from an ELF executable: walks the section headers
// (32 or 64 bit, either byte order), finds the version section by name and checks its magic.
class ElfVersionStamp
{
  public:
    // Nothing when the file cannot be read, is not ELF, or carries no stamp.
    static std::optional<std::array<quint16, 4>> read(const QString &AFile);
};

#pragma once

#include <QString>

// The program's own title and version: the About window shows them, and
// message boxes that are given no title carry the title.
namespace ProgramInfo {

inline QString title()
{
    return QStringLiteral("Protowright");
}

inline constexpr int versionMajor = 1;
inline constexpr int versionMinor = 1;
inline constexpr int versionRevision = 0;

} // namespace ProgramInfo

#pragma once

#include "ProgramVersion.h"

#include <QString>

// The program's own title and version, as the build names them: the About
// window shows them, and message boxes that are given no title carry the title.
namespace ProgramInfo {

inline QString title()
{
    return QStringLiteral(PW_PROGRAM_TITLE);
}

// The desktop entry's name without ".desktop", which is also the icon's name.
inline QString appId()
{
    return QStringLiteral(PW_APP_ID);
}

inline constexpr int versionMajor = PW_VERSION_MAJOR;
inline constexpr int versionMinor = PW_VERSION_MINOR;

} // namespace ProgramInfo

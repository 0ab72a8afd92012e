#pragma once

#include <QString>

#include <zlib.h>

// The zlib calls that unpack an archive's entry. Where the system has
// dlopen, zlib is loaded at the first unpacking instead of being linked:
// a linked zlib comes first in the dynamic linker's search order, so that
// at every start, with a game or without, every symbol of every library
// was looked for in it first (0.4 million instructions, bench/README.md).
struct ZlibCalls
{
    decltype(&::inflateInit_) inflateInit_ = nullptr;
    decltype(&::inflate) inflate = nullptr;
    decltype(&::inflateEnd) inflateEnd = nullptr;
    decltype(&::inflateReset) inflateReset = nullptr;

    // The calls, loaded once for the whole process; null when zlib could not
    // be loaded, with why in reason.
    static const ZlibCalls *get(QString &reason);
};

#include "gamefiles/ZlibCalls.h"

#if defined(__unix__) && !defined(__APPLE__)
#include <dlfcn.h>
#define PW_ZLIB_LOADED
#endif

namespace {

struct Loaded
{
    ZlibCalls calls;
    QString reason; // empty when the calls are there
};

Loaded load()
{
    Loaded loaded;
#ifdef PW_ZLIB_LOADED
    // Kept loaded for the rest of the process. Where Qt itself uses the
    // system's zlib it is in the process already, and this takes no time.
    void *library = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        loaded.reason = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    loaded.calls.inflateInit_ = reinterpret_cast<decltype(&::inflateInit_)>(dlsym(library, "inflateInit_"));
    loaded.calls.inflate = reinterpret_cast<decltype(&::inflate)>(dlsym(library, "inflate"));
    loaded.calls.inflateEnd = reinterpret_cast<decltype(&::inflateEnd)>(dlsym(library, "inflateEnd"));
    loaded.calls.inflateReset = reinterpret_cast<decltype(&::inflateReset)>(dlsym(library, "inflateReset"));
    if (!loaded.calls.inflateInit_ || !loaded.calls.inflate || !loaded.calls.inflateEnd || !loaded.calls.inflateReset)
        loaded.reason = QStringLiteral("libz.so.1 has no inflate");
#else
    loaded.calls = {&::inflateInit_, &::inflate, &::inflateEnd, &::inflateReset};
#endif
    return loaded;
}

} // namespace

const ZlibCalls *ZlibCalls::get(QString &reason)
{
    static const Loaded loaded = load();
    reason = loaded.reason;
    return loaded.reason.isEmpty() ? &loaded.calls : nullptr;
}

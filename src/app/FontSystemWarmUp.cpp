#include "app/FontSystemWarmUp.h"

#if defined(__unix__) && !defined(__APPLE__)
#include <dlfcn.h>
#define PW_FONTCONFIG_SYSTEM
#endif

FontSystemWarmUp::FontSystemWarmUp()
{
#ifdef PW_FONTCONFIG_SYSTEM
    // Only the fontconfig that Qt's GUI library has brought in already: the
    // program neither loads it nor needs its headers. The configuration that
    // FcInit loads becomes the process's current one, which Qt then takes.
    m_library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!m_library)
        return;
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(m_library, "FcInit")))
        m_thread = std::thread(init);
#endif
}

FontSystemWarmUp::~FontSystemWarmUp()
{
    wait();
#ifdef PW_FONTCONFIG_SYSTEM
    if (m_library)
        dlclose(m_library);
#endif
}

void FontSystemWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

#include "cli/Progress.h"

#include "cli/Console.h"

#include <cstdio>

Progress::Progress() : m_shown(Console::errorIsTerminal())
{
}

Progress::~Progress()
{
    clear();
}

void Progress::step(const char *doing, qsizetype done, qsizetype total)
{
    if (!m_shown || done % Every != 0)
        return;
    std::fprintf(stderr, "\r%s %lld of %lld", doing, qlonglong(done), qlonglong(total));
    std::fflush(stderr);
    m_onScreen = true;
}

void Progress::clear()
{
    if (!m_onScreen)
        return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    m_onScreen = false;
}

/*
 * Reports a broken fuzz property on stderr and aborts, so libFuzzer counts the run as a crash and
 * keeps the input; FUZZ_CHECK reports a failed condition by its own source text.
 */
#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken property ends the run at once, so that libFuzzer keeps the input.

[[noreturn]] inline void FuzzFail(const char *what)
{
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

[[noreturn]] inline void FuzzFail(const char *what, const QString &got, const QString &want)
{
    // Both texts go out as UTF-8 between quotes, so leading or trailing spaces stay visible.
    std::fprintf(stderr, "fuzz property broken: %s\n  got:  \"%s\"\n  want: \"%s\"\n", what, got.toUtf8().constData(),
                 want.toUtf8().constData());
    std::abort();
}

// The do-while(false) wrapper makes the macro one statement, so it works after an unbraced if that
// has an else.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            FuzzFail(#condition);                                                                                      \
    } while (false)

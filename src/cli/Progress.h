#pragma once

#include <QtGlobal>

// A line "checking row N of M" on standard error, rewritten in place every
// so many rows, when standard error is a terminal: a long run is otherwise
// silent for minutes. Never in a log or a pipe.
class Progress
{
public:
    Progress();
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    void step(const char *doing, qsizetype done, qsizetype total);
    // Before any other line on standard error.
    void clear();

private:
    static constexpr qsizetype Every = 1000;
    bool m_shown = false;
    bool m_onScreen = false;
};

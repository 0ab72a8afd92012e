#pragma once

#include <QString>

// How the core reports a failure to the user. The main window implements it
// with modal message boxes; tests record what was said.
class Notifier
{
public:
    virtual ~Notifier() = default;

    // A notice with an OK button and no icon. An empty title means the
    // program's title, "Protowright".
    virtual void notice(const QString &text, const QString &title = QString()) = 0;
};

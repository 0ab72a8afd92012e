#pragma once

#include "core/Failure.h"

#include <QString>

class Dialogs;

// The message box of a file that could not be loaded or saved.
struct FailureNotice
{
    QString text;  // "Can not load <path> !", the path in the system's form
    QString title; // "Load Error" or "Save Error"

    static FailureNotice of(const Failure &failure, FileAction action);
};

// Shows the message box of the failure.
void showFailure(Dialogs &dialogs, const Failure &failure, FileAction action);

#pragma once

#include "core/Failure.h"

#include <QString>

// Says what failed on standard error, each line after the name of the file
// it concerns: "SWORD.PRO: Open error!".
class ErrorNotifier
{
public:
    // The file that the next notices concern; none when empty.
    void setFile(const QString &file) { m_file = file; }
    // Keeps the first notice in kept instead of saying it.
    void keepFirstIn(QString *kept) { m_kept = kept; }

    void notice(const QString &text);
    // A file that could not be loaded or saved: "Can not load <path> !".
    void failed(const Failure &failure, FileAction action);

private:
    QString m_file;
    QString *m_kept = nullptr;
};

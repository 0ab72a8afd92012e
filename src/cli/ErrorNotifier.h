#pragma once

#include "core/Notifier.h"

#include <QString>

// Says the core's notices on standard error, each after the name of the
// file it concerns: "SWORD.PRO: Open error!".
class ErrorNotifier : public Notifier
{
public:
    // The file that the next notices concern; none when empty.
    void setFile(const QString &file) { m_file = file; }

    void notice(const QString &text, const QString &title = QString()) override;

private:
    QString m_file;
};

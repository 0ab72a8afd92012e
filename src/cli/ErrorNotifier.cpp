#include "cli/ErrorNotifier.h"

#include "cli/Console.h"

#include <QDir>

void ErrorNotifier::notice(const QString &text)
{
    if (m_kept) {
        if (m_kept->isEmpty())
            *m_kept = text;
        return;
    }
    Console::error(m_file.isEmpty() ? text : m_file + QStringLiteral(": ") + text);
}

void ErrorNotifier::failed(const Failure &failure, FileAction action)
{
    // The window's words, so that a script sees what a user would.
    notice(QStringLiteral("Can not %1 %2 !")
               .arg(action == FileAction::Load ? QLatin1StringView("load") : QLatin1StringView("save"),
                    QDir::toNativeSeparators(failure.path)));
}

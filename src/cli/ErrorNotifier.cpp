#include "cli/ErrorNotifier.h"

#include "cli/Console.h"

void ErrorNotifier::notice(const QString &text, const QString &)
{
    Console::error(m_file.isEmpty() ? text : m_file + QStringLiteral(": ") + text);
}

/*
 * Guards and performs -o writes. notAnInput compares the output's file identity with each input
 * through sameFile. write sends bytes to the console, or replaces the file through SafeFileWriter
 * and reports a failure both to FileReport and to an ErrorNotifier.
 */
#include "cli/OutputFile.h"

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ErrorNotifier.h"
#include "core/FileIdentity.h"
#include "core/FileReport.h"
#include "core/SafeFileWriter.h"

#include <QFileInfo>

namespace {

bool sameFile(const FileIdentity &a, const QString &pathA, const QString &pathB)
{
    // An input that cannot be identified is never the same file as the output.
    const FileIdentity b = FileIdentity::of(pathB);
    if (!b.isValid())
        return false;
#ifdef Q_OS_WIN
    // No inode numbers: the paths with their links resolved.
    Q_UNUSED(a);
    return QFileInfo(pathA).canonicalFilePath().compare(QFileInfo(pathB).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#else
    Q_UNUSED(pathA);
    return a.isSameFile(b);
#endif
}

} // namespace

bool OutputFile::notAnInput(const QString &output, const QStringList &inputs)
{
    if (isStandardOutput(output))
        return true;
    const FileIdentity written = FileIdentity::of(output);
    // An output that cannot be identified, such as one not yet made, clashes with no input.
    if (!written.isValid())
        return true;
    for (const QString &input : inputs) {
        // Empty inputs are skipped, so an archived item's empty path never matches.
        if (!input.isEmpty() && sameFile(written, output, input)) {
            Console::error(CommandLine::programName() + QStringLiteral(": -o ") + output
                           + QStringLiteral(" is the input ") + input + QStringLiteral(": nothing written"));
            return false;
        }
    }
    return true;
}

bool OutputFile::write(const QString &output, const QByteArray &bytes)
{
    if (isStandardOutput(output)) {
        Console::out(bytes);
        // The result is Console::finish, so a failed flush of standard output counts as a failed
        // write.
        return Console::finish();
    }
    if (const Result<void> written = SafeFileWriter::replace(output, bytes); !written) {
        FileReport::report(written.failure(), FileAction::Save);
        ErrorNotifier notifier;
        notifier.setFile(output);
        notifier.failed(written.failure(), FileAction::Save);
        return false;
    }
    return true;
}

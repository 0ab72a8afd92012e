/*
 * Turns a file that failed to load or save into a message box's text and title, then shows it
 * through the dialogs; only the action picks the wording.
 */
#include "app/FailureNotice.h"

#include "ui/Dialogs.h"

#include <QDir>

FailureNotice FailureNotice::of(const Failure &failure, FileAction action)
{
    const bool load = action == FileAction::Load;
    // Only the failure's path reaches the text, with the system's separators, e.g. "Can not save
    // C:\a\b.pro !" on Windows.
    return {
        QStringLiteral("Can not %1 %2 !")
            .arg(load ? QLatin1StringView("load") : QLatin1StringView("save"), QDir::toNativeSeparators(failure.path)),
        load ? QStringLiteral("Load Error") : QStringLiteral("Save Error")};
}

void showFailure(Dialogs &dialogs, const Failure &failure, FileAction action)
{
    const FailureNotice notice = FailureNotice::of(failure, action);
    dialogs.notice(notice.text, notice.title);
}

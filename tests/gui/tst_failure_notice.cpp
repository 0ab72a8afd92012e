// One failure, said twice: the line on standard error names the step and the
// reason, the message box names only the path. Each step of a load or a save
// gives both, from the same value, and the box is shown once.
#include "CapturedErrors.h"
#include "CoreTestSupport.h"
#include "RecordingDialogs.h"

#include "app/FailureNotice.h"
#include "core/FileReport.h"

#include <QDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

// Each row added by saidOnceEachWay_data runs saidOnceEachWay once, so every step is checked for
// both outputs with the same path and reason.
class TstFailureNotice : public QObject
{
    Q_OBJECT
private slots:
    void saidOnceEachWay_data();
    void saidOnceEachWay();
};

void TstFailureNotice::saidOnceEachWay_data()
{
    QTest::addColumn<int>("step"); // a Failure::Step
    QTest::addColumn<bool>("save");
    // %1 takes the path with native separators and %2 takes the reason, both filled in by a single
    // QString::arg call in the test.
    QTest::addColumn<QByteArray>("line"); // on standard error, without the path's part

    using Step = Failure::Step;
    const auto row = [](const char *name, Step step, bool save, const char *line) {
        QTest::newRow(name) << int(step) << save << QByteArray(line);
    };
    // Type and Lines appear in both the save and the load rows, so the word "save" or "load" in
    // the line must come from the action passed in, not from the step.
    row("save: link leads nowhere", Step::Resolve, true, "save %1: resolve: %2");
    row("save: no regular file", Step::Type, true, "save %1: type: %2");
    row("save: read-only", Step::Permissions, true, "save %1: permissions: %2");
    row("save: no new file", Step::Create, true, "save %1: create: %2");
    row("save: disk full", Step::Write, true, "save %1: write: %2");
    row("save: flush", Step::Flush, true, "save %1: flush: %2");
    row("save: close", Step::Close, true, "save %1: close: %2");
    row("save: rename", Step::Rename, true, "save %1: rename: %2");
    row("save: lines break start-up rules", Step::Lines, true, "save %1: lines: %2");
    row("load: missing", Step::Open, false, "load %1: open: %2");
    row("load: no regular file", Step::Type, false, "load %1: type: %2");
    row("load: too large", Step::Size, false, "load %1: size: %2");
    row("load: read", Step::Read, false, "load %1: read: %2");
    row("load: too many lines", Step::Lines, false, "load %1: lines: %2");
}

void TstFailureNotice::saidOnceEachWay()
{
    QFETCH(int, step);
    QFETCH(bool, save);
    QFETCH(QByteArray, line);

    const QString path = QStringLiteral("/games/Quillmoor/proto/items/LANTERN.PRO");
    // The % sign checks that the reason is printed as plain text: the two-argument arg() fills %1
    // and %2 in one pass and does not scan what it inserted.
    const QString reason = QStringLiteral("Some reason: 50% of it");
    const Failure failure = Failure::ofFile(path, Failure::Step(step), reason);
    const FileAction action = save ? FileAction::Save : FileAction::Load;

    // Both outputs come from one Failure value and one action, as the program gives them.
    RecordingDialogs dialogs;
    CapturedErrors errors;
    FileReport::report(failure, action);
    showFailure(dialogs, failure, action);
    // The text is read only after showFailure has run, so anything showFailure also wrote to
    // standard error would break the exact comparison below.
    const QByteArray said = errors.text();

    const QString native = QDir::toNativeSeparators(path);
    // For the "save: no regular file" row the expected text is "protowright: can not save
    // /games/Quillmoor/proto/items/LANTERN.PRO: type: Some reason: 50% of it" followed by a
    // newline.
    QCOMPARE(said, "protowright: can not " + QString::fromLatin1(line).arg(native, reason).toUtf8() + "\n");
    // Exactly one recorded message shows that the box appears once per failure.
    QCOMPARE(dialogs.messages.size(), 1);
    const RecordingDialogs::Message &box = dialogs.messages.first();
    QCOMPARE(box.kind, RecordingDialogs::Message::Notice);
    // The box text carries the path but neither the step nor the reason, so every row of one
    // action expects the same box.
    QCOMPARE(box.text,
             (save ? QStringLiteral("Can not save ") : QStringLiteral("Can not load ")) + native
                 + QStringLiteral(" !"));
    QCOMPARE(box.title, save ? QStringLiteral("Save Error") : QStringLiteral("Load Error"));
}

QTEST_GUILESS_MAIN(TstFailureNotice)
#include "tst_failure_notice.moc"

#pragma once

#include "RecordingDialogs.h"

#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "ui/FormMain.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// The editor as the program builds it, on a temporary program folder, with
// its message boxes and modal windows answered by RecordingDialogs.
class EditorHarness
{
public:
    // A small pro_item.msg: items 5 (Knife), 12 (Knife, A sharp blade.) and
    // the ammunition names 3100 and 3400, CR LF line ends.
    static QByteArray defaultMessages();

    // Writes messages as pro_item.msg into the program folder (unless null)
    // and builds the main window; start() runs the start-up sequence.
    explicit EditorHarness(const QByteArray &messages = defaultMessages());
    bool start();

    // Puts bytes into ProtoBuffer and shows them as the Open command does.
    bool show(const QByteArray &record);

    QString folder() const { return dir.path(); }
    QString messagePath() const;
    QByteArray messageFileBytes() const;

    // Builds every type panel, as the first record of each type does, so
    // that their controls can be looked at before any is shown.
    void buildPanels();

    template <typename T = QWidget> T *control(const char *name) const
    {
        return form->findChild<T *>(QLatin1StringView(name));
    }

    QTemporaryDir dir;
    AppState state;
    RecordingDialogs dialogs;
    std::unique_ptr<FormMain> form;
    std::unique_ptr<EditorCommands> commands;
};

// A record of the given length with the item type at 0x23 and the item
// number at 0x02-0x03 (text id 100 x number at 0x06-0x07).
QByteArray makeRecord(int length, int itemType, int itemNumber);
// Writes a big-endian value of width bytes ending at lastByte.
void putField(QByteArray &record, int lastByte, int width, quint32 value);
// A misc item 12 ("Knife", "A sharp blade.") with weight 3, the given price,
// frames 1 and 2, and a byte past the fields that no store may touch.
QByteArray knifeRecord(int price = 100);
// The question Open asks when a change mark is set.
QString saveQuestion();

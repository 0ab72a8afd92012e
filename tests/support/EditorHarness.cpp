/*
 * Builds the editor on a temporary program folder and gives tests ways to drive it. The
 * constructor writes pro_item.msg first and then the form and commands, so start() runs the
 * start-up sequence against that file. show() loads bytes and displays them as Open does. The free
 * functions build records whose fields are big-endian values placed by their last byte.
 */
#include "EditorHarness.h"

#include "app/Startup.h"
#include "app/StartupLoads.h"
#include "ui/ProgramFont.h"

#include <QDir>
#include <QFile>

QByteArray EditorHarness::defaultMessages()
{
    return QByteArray("{100}{}{Generic item}\r\n"
                      "{500}{}{Knife}\r\n"
                      "{501}{}{A plain knife.}\r\n"
                      "{1200}{}{Knife}\r\n"
                      "{1201}{}{A sharp blade.}\r\n"
                      "{3100}{}{Pellet Pack}\r\n"
                      "{3400}{}{Slug Roll}\r\n");
}

EditorHarness::EditorHarness(const QByteArray &messages)
{
    state.programFolder = dir.path();
    state.codePage = CodePage::named(QStringLiteral("windows-1252"));
    // A null array writes no file at all, while an empty but non-null one writes an empty
    // pro_item.msg.
    if (!messages.isNull()) {
        QFile file(messagePath());
        if (file.open(QIODevice::WriteOnly))
            file.write(messages);
    }
    // The form comes first because EditorCommands is given a reference to it.
    form = std::make_unique<FormMain>(ProgramFont::messageTextStrategy(state.codePage.name()));
    commands = std::make_unique<EditorCommands>(state, *form, dialogs);
}

bool EditorHarness::start()
{
    StartupLoads loads(state);
    return runStartup(state, *form, *commands, dialogs, loads);
}

bool EditorHarness::show(const QByteArray &record)
{
    state.protoBuffer.assign(record);
    return commands->showOpenedRecord();
}

void EditorHarness::buildPanels()
{
    // Each panel is built by asking for it; the returned panel is not used.
    for (int code = 0; code < ItemKindCount; ++code)
        form->ui.panel(ItemKind(code));
}

QString EditorHarness::messagePath() const
{
    return QDir(dir.path()).filePath(QStringLiteral("pro_item.msg"));
}

QByteArray EditorHarness::messageFileBytes() const
{
    QFile file(messagePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray makeRecord(int length, int itemType, int itemNumber)
{
    QByteArray record(length, '\0');
    // Number 12 puts 0x00 0x0C at 0x02-0x03 and text id 1200 (0x04B0) at 0x06-0x07, so length must
    // be at least 8.
    putField(record, 0x03, 2, quint32(itemNumber));
    putField(record, 0x07, 2, quint32(itemNumber * 100));
    // Shorter records get no type byte.
    if (length > 0x23)
        record[0x23] = char(itemType);
    return record;
}

void putField(QByteArray &record, int lastByte, int width, quint32 value)
{
    // i = 0 writes the lowest byte at lastByte: 0x1234, width 2, lastByte 3 gives 0x12 at 2 and
    // 0x34 at 3; higher bytes beyond width are dropped.
    for (int i = 0; i < width; ++i)
        record[lastByte - i] = char((value >> (8 * i)) & 0xFF);
}

QByteArray knifeRecord(int price)
{
    // Item 12 gives text ids 1200 and 1201, which defaultMessages names Knife and A sharp blade.
    QByteArray record = makeRecord(0x40, 5, 12);
    putField(record, 0x2f, 4, 3);
    putField(record, 0x33, 4, quint32(price));
    putField(record, 0x0b, 2, 1);
    putField(record, 0x37, 2, 2);
    record[0x3f] = '\x5a';
    return record;
}

QString saveQuestion()
{
    // 0xFF1F is the fullwidth question mark.
    return QStringLiteral("Item attribute has been modified.\r\nWanna Save") + QChar(0xFF1F);
}

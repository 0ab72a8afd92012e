#pragma once

#include "cli/ErrorNotifier.h"
#include "gamefiles/GameFiles.h"
#include "preview/ItemPreview.h"
#include "record/ItemKind.h"
#include "record/ProtoBuffer.h"

#include <QString>

#include <optional>

// Opens an item file with the window's tests and messages: the item test of
// the file chooser, the size limit of Open, the reading of the whole file
// and the item type.
class ItemLoader
{
public:
    struct Item
    {
        ProtoBuffer buffer;
        ItemKind kind;
    };

    // nullopt after the notice of the first test the file fails. read, when
    // given, receives the bytes read: the whole file, or only its first
    // bytes for one too big to open.
    static std::optional<Item> load(const QString &path, ErrorNotifier &notifier, ItemTest itemTest = {},
                                    QByteArray *read = nullptr);
    // The same for an archive's entry that find() found, with the same tests
    // and messages; a broken entry fails as a broken file does.
    static std::optional<Item> load(const GameFiles &files, const GameFiles::Found &found, ErrorNotifier &notifier,
                                    ItemTest itemTest, QByteArray *read = nullptr);
};

#pragma once

#include "cli/ItemLoader.h"
#include "cli/ItemSource.h"
#include "cli/ShowContext.h"
#include "messages/ItemTexts.h"
#include "record/FieldId.h"
#include "record/ItemKind.h"
#include "record/ProtoBuffer.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A record as the window shows it, field by field, in the window's show
// order: the item number and type of the two captions, the name and
// description when there are message lines, and every stored field with the
// value the record holds and, for a list, the entry that stands for it.
class ItemView
{
public:
    struct Field
    {
        FieldId field;
        int stored; // the value as the record holds it
        bool isList;
        int entry;            // the position of the list's entry that holds it; -1: none
        bool pastEnd = false; // its bytes end past the end of a short file, which reads as 0
    };

    // nullopt where the window says "Open error!": a field it cannot show, or
    // a name or description line too short to take apart. The view refers
    // to the context's lists, which must outlive it.
    static std::optional<ItemView> of(const ProtoBuffer &buffer, ItemKind kind, const ShowContext &context);

    // An item file loaded as the window opens it, and its view; nullopt
    // after the notice of what failed.
    struct Loaded;
    // read, when given, receives the bytes read (see ItemLoader::load). A
    // file is looked up as ItemSource::of does with the context's game.
    static std::optional<Loaded> load(const QString &file, const ShowContext &context, ErrorNotifier &notifier,
                                      QByteArray *read = nullptr);
    static std::optional<Loaded> load(const ItemSource &source, const ShowContext &context, ErrorNotifier &notifier,
                                      QByteArray *read = nullptr);
    // The caption lines that bytes hold, for a file that cannot be shown:
    // BaseID when they reach it, BaseType when they reach the type byte.
    static void appendCaptions(QByteArray &out, QByteArrayView bytes);

    ItemKind kind() const { return m_kind; }
    int itemNumber() const { return m_itemNumber; }
    // Only with message lines.
    const std::optional<ItemTexts> &texts() const { return m_texts; }
    // The fields a store writes, without the item number.
    const std::vector<Field> &fields() const { return m_fields; }
    // The entry's text of a list field with an entry.
    const QByteArray &entryText(const Field &field) const { return m_context->entryText(field.field, field.entry); }

    // One line of the text form: "name = value".
    struct Line
    {
        const char *name;
        QByteArray value;
    };
    std::vector<Line> lines() const;
    // The text form, one line per field.
    void appendText(QByteArray &out) const;

private:
    void appendValue(QByteArray &out, const Field &field) const;

    const ShowContext *m_context = nullptr;
    ItemKind m_kind = ItemKind::Misc;
    int m_itemNumber = 0;
    std::optional<ItemTexts> m_texts;
    std::vector<Field> m_fields;
};

struct ItemView::Loaded
{
    ItemLoader::Item item;
    ItemView view;
};

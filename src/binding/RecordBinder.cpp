/*
 * Moves one record between ProtoBuffer and the main window's controls. ShowRecord decodes the
 * buffer, fills boxes, lists, name and description, and keeps what each control then held as a
 * baseline. StoreRecord later encodes only fields whose controls hold something else, so untouched
 * fields keep their exact bytes. When the game shows unlisted values, a per-record copy of the
 * lists with extra entries is kept in m_shownLists and mirrored into the drop-downs by
 * showExtraEntries. capture and restore save and put back the window's whole state with signals
 * blocked.
 */
#include "binding/RecordBinder.h"

#include "catalogues/ChoiceEntries.h"
#include "fields/FieldValues.h"
#include "messages/ItemTexts.h"
#include "messages/MessageLines.h"
#include "record/FieldAccess.h"
#include "record/RecordLayout.h"
#include "record/RecordNotices.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/Dialogs.h"
#include "ui/FormMainLayout.h"
#include "ui/MainWindowControls.h"
#include "ui/TagComboBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

RecordBinder::RecordBinder(ProtoBuffer &buffer, const MessageLines &lines, const ChoiceEntries &lists, qint16 &itemType,
                           FormMainLayout &ui, Dialogs &notifier)
    : m_buffer(buffer), m_lines(lines), m_lists(lists), m_itemType(itemType), m_ui(ui), m_notifier(notifier)
{
}

// Trims every list back to the game's own entry count, then, when a record's lists are kept,
// appends that record's extra entries after them; blocked signals keep this from counting as an
// edit.
void RecordBinder::showExtraEntries()
{
    for (FieldId id : ChoiceEntries::fillOrder) {
        TagComboBox *list = m_ui.list(id);
        if (!list)
            continue;
        const QSignalBlocker blocker(list);
        while (list->count() > m_lists.count(id))
            list->removeItem(list->count() - 1);
        if (m_shownLists) {
            const QStringList &texts = m_shownLists->list(id).texts;
            for (qsizetype i = m_lists.count(id); i < texts.size(); ++i)
                list->addItem(texts.at(i));
        }
    }
}

bool RecordBinder::ShowRecord()
{
    // The item type is read from the record's bytes first; a code with no kind stops here before
    // any control is touched.
    m_itemType = GetField(m_buffer, ItemTypeLastByte, 1);
    const std::optional<ItemKind> kind = itemKindFromCode(m_itemType);
    if (!kind) {
        m_notifier.notice(RecordNotices::unknownType());
        return false;
    }

    m_ui.panel(*kind)->setVisible(true);
    const FieldValues::Decoded decoded = FieldValues::decode(m_buffer, *kind, m_lists);
    // Another record's extra entries go; this one's are added as its values
    // are shown.
    if (m_shownLists) {
        m_shownLists.reset();
        showExtraEntries();
    }
    if (m_lists.showsUnlistedValues())
        m_shownLists = std::make_shared<const ChoiceEntries>(FieldValues::listsShowing(m_lists, decoded));
    // Each value goes into its control at once, in show order: a control's
    // handler runs before the next value is shown.
    using Listing = FieldValues::Listing;
    for (const FieldValues::Value &value : decoded.values) {
        QWidget *control = m_ui.controls[indexOf(value.field)];
        // Non-list values are numbers: a bounded box takes the text, and any other control is
        // treated as the item number, which also fills the ID, the type name and the name and
        // description.
        if (value.listing == Listing::NotAList) {
            const QString text = QString::number(value.stored);
            if (auto *box = qobject_cast<BoundedLineEdit *>(control)) {
                box->setProgramText(text);
            } else {
                m_ui.BaseID->setText(text);
                m_ui.BaseType->setText(QLatin1StringView(itemKindName(*kind)));
                // An item number with no name line in the message lines stops showing with the
                // open error.
                if (!showNameAndDescription(qint16(value.stored))) {
                    m_notifier.notice(RecordNotices::openError());
                    return false;
                }
            }
            continue;
        }
        auto *list = static_cast<TagComboBox *>(control);
        // A list whose item data no entry holds keeps its selection and Tag;
        // a position the list has no entry for only sets the Tag, and
        // showing stops there.
        const bool stopsHere = decoded.stoppedAt == value.field;
        if (value.listing == Listing::Unlisted && !stopsHere)
            continue;
        // Appending is silent; setCurrentIndex below is what runs the list's handler.
        if (value.listing == Listing::Extra) {
            const QSignalBlocker blocker(list);
            list->addItem(ChoiceEntries::extraEntryText(value.stored));
        }
        // The Tag holds the shown position; marksRecord judges later picks against it.
        list->setTag(QString::number(value.position));
        if (value.listing == Listing::Unlisted)
            break;
        list->setCurrentIndex(value.position);
    }
    // Values before the stopping field stay in the window; the record counts as not shown.
    if (decoded.stoppedAt) {
        m_notifier.notice(RecordNotices::openError());
        return false;
    }
    // The baseline for changes(), taken after every control's handler has run.
    m_heldAtShow = held();
    return true;
}

bool RecordBinder::showNameAndDescription(qint16 itemNumber)
{
    const std::optional<ItemTexts> texts = lookupItemTexts(m_lines, itemNumber);
    if (!texts)
        return false;
    m_ui.BaseName->setProgramText(texts->name);
    m_ui.BaseDes->setProgramText(texts->description);
    m_ui.BaseDes->setEnabled(texts->hasDescription);
    return true;
}

RecordBinder::HeldValues RecordBinder::held() const
{
    HeldValues values;
    // A bounded box keeps its text and a list its position; any other control leaves the default
    // entry.
    for (std::size_t i = 0; i < FieldCount; ++i) {
        QWidget *control = m_ui.controls[i];
        if (auto *box = qobject_cast<BoundedLineEdit *>(control))
            values[i].text = box->text();
        else if (auto *list = qobject_cast<TagComboBox *>(control))
            values[i].position = list->currentIndex();
    }
    return values;
}

namespace {

// True when two holdings of one control stand for the same value.
bool sameValue(const RecordBinder::Held &a, const RecordBinder::Held &b)
{
    if (a.position != b.position)
        return false;
    if (a.text == b.text)
        return true;
    // "040" in a box that showed 40 still holds 40.
    const std::optional<qint16> first = FieldValues::parseNumber(a.text);
    // Both texts must parse to the same number; two different texts that do not parse count as
    // different.
    return first && first == FieldValues::parseNumber(b.text);
}

} // namespace

std::optional<std::vector<FieldValues::Change>> RecordBinder::changes(ItemKind kind, const ChoiceEntries &lists) const
{
    const HeldValues now = held();
    std::vector<FieldValues::Change> changes;
    // Rows are walked in the kind's store order; each may hold a second field that shares its
    // byte.
    for (const FieldRow *row : RecordLayout::storeSequence(kind)) {
        // A field whose controls hold what they held when the record was
        // shown keeps its bytes: its shown value may stand for several
        // stored forms. The two attack modes share a byte and go together.
        const std::optional<FieldId> fields[] = {row->field, row->field2};
        const bool untouched = std::all_of(std::begin(fields), std::end(fields), [&](std::optional<FieldId> field) {
            return !field || sameValue(now[indexOf(*field)], m_heldAtShow[indexOf(*field)]);
        });
        if (untouched)
            continue;
        for (const std::optional<FieldId> field : fields) {
            if (!field)
                continue;
            const Held &value = now[indexOf(*field)];
            // A number row stores the parsed text; other rows map the list position back to its
            // stored value through lists.
            const std::optional<int> stored = row->encoding == Encoding::Number
                ? std::optional<int>(FieldValues::parseNumber(value.text))
                : FieldValues::valueAt(*field, value.position, lists);
            // One unparsable text or unmapped position fails the whole store before anything is
            // encoded.
            if (!stored)
                return std::nullopt;
            changes.push_back({*field, *stored});
        }
    }
    return changes;
}

bool RecordBinder::StoreRecord(ProtoBuffer &buffer) const
{
    // A type that could not be shown has no fields to store.
    const std::optional<ItemKind> kind = shownKind();
    // With no shown kind the store succeeds and the buffer stays as it is.
    if (!kind)
        return true;
    const std::optional<std::vector<FieldValues::Change>> changed =
        changes(*kind, m_shownLists ? *m_shownLists : m_lists);
    if (!changed || !FieldValues::encode(buffer, *kind, *changed)) {
        // Either failure shows the same invalid-value notice and reports false.
        m_notifier.notice(RecordNotices::unvalidValue());
        return false;
    }
    return true;
}

void RecordBinder::storeTexts(MessageLines &lines) const
{
    // The item number comes from the record's bytes, not from the ID label; the description box's
    // enabled state says whether the item has a description line.
    StoreNameAndDescription(lines, GetField(m_buffer, ItemNumberLastByte, ItemNumberWidth), m_ui.BaseName->text(),
                            m_ui.BaseDes->isEnabled(), m_ui.BaseDes->text());
}

QString RecordBinder::nameShown() const
{
    return m_ui.BaseName->text();
}

QString RecordBinder::descriptionShown() const
{
    // A disabled box says that the item has no description line.
    return m_ui.BaseDes->isEnabled() ? m_ui.BaseDes->text() : QString();
}

void RecordBinder::markSaved()
{
    // After a save, the current holdings become the baseline and each list's Tag its current
    // position, so nothing counts as changed until the next edit.
    m_heldAtShow = held();
    for (TagComboBox *list : m_ui.choiceLists)
        list->setTag(QString::number(list->currentIndex()));
}

RecordBinder::Snapshot RecordBinder::capture() const
{
    using Kind = MainWindowControls::Kind;
    Snapshot snapshot;
    // Each control is kept in the form its kind shows: text for boxes and labels, position and Tag
    // for lists; absent widgets are skipped.
    for (const MainWindowControls::Control &control : MainWindowControls::controls()) {
        const std::size_t i = indexOf(control.field);
        QWidget *widget = m_ui.controls[i];
        if (!widget)
            continue;
        Snapshot::Value &value = snapshot.values[i];
        switch (control.kind) {
        case Kind::NumericBox:
        case Kind::TextBox:
            value.text = static_cast<BoundedLineEdit *>(widget)->text();
            break;
        case Kind::DescriptionBox:
            value.text = static_cast<DescriptionEdit *>(widget)->text();
            break;
        case Kind::CaptionLabel:
            value.text = static_cast<QLabel *>(widget)->text();
            break;
        case Kind::List: {
            const auto *list = static_cast<TagComboBox *>(widget);
            value.position = list->currentIndex();
            value.tag = list->tag();
            break;
        }
        }
    }
    snapshot.descriptionEnabled = m_ui.BaseDes->isEnabled();
    QWidget *form = m_ui.FrameBase->window();
    // isVisibleTo the window records each panel's own visibility even while the window itself is
    // hidden.
    for (std::size_t i = 0; i < m_ui.FrameAdv.size(); ++i)
        snapshot.panelsVisible[i] = m_ui.FrameAdv[i]->isVisibleTo(form);
    snapshot.heldAtShow = m_heldAtShow;
    // The pointer is shared, so the snapshot holds the same const lists the binder holds.
    snapshot.shownLists = m_shownLists;
    return snapshot;
}

void RecordBinder::restore(const Snapshot &snapshot)
{
    using Kind = MainWindowControls::Kind;
    // Putting values back is no edit: no handler may mark anything.
    // The extra entries first, so that their positions can be selected.
    if (m_shownLists || snapshot.shownLists) {
        m_shownLists = snapshot.shownLists;
        showExtraEntries();
    }
    for (const MainWindowControls::Control &control : MainWindowControls::controls()) {
        const std::size_t i = indexOf(control.field);
        QWidget *widget = m_ui.controls[i];
        if (!widget)
            continue;
        const Snapshot::Value &value = snapshot.values[i];
        const QSignalBlocker blocker(widget);
        switch (control.kind) {
        case Kind::NumericBox:
        case Kind::TextBox:
            static_cast<BoundedLineEdit *>(widget)->setProgramText(value.text);
            break;
        case Kind::DescriptionBox:
            static_cast<DescriptionEdit *>(widget)->setProgramText(value.text);
            break;
        case Kind::CaptionLabel:
            static_cast<QLabel *>(widget)->setText(value.text);
            break;
        case Kind::List: {
            auto *list = static_cast<TagComboBox *>(widget);
            // The Tag is put back with the selection, so the next pick is judged against the
            // restored position.
            list->setCurrentIndex(value.position);
            list->setTag(value.tag);
            break;
        }
        }
    }
    m_ui.BaseDes->setEnabled(snapshot.descriptionEnabled);
    for (std::size_t i = 0; i < m_ui.FrameAdv.size(); ++i)
        m_ui.FrameAdv[i]->setVisible(snapshot.panelsVisible[i]);
    // The baseline returns too, so changes() compares against the restored record as it was shown.
    m_heldAtShow = snapshot.heldAtShow;
}

#include "binding/RecordBinder.h"

#include "catalogues/ChoiceEntries.h"
#include "core/Notifier.h"
#include "fields/FieldValues.h"
#include "messages/ItemTexts.h"
#include "messages/MessageLines.h"
#include "record/FieldAccess.h"
#include "record/RecordLayout.h"
#include "record/RecordNotices.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/FormMainLayout.h"
#include "ui/TagComboBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

RecordBinder::RecordBinder(ProtoBuffer &buffer, const MessageLines &lines, const ChoiceEntries &lists, qint16 &itemType,
                           FormMainLayout &ui, Notifier &notifier)
    : m_buffer(buffer), m_lines(lines), m_lists(lists), m_itemType(itemType), m_ui(ui), m_notifier(notifier)
{
}

bool RecordBinder::ShowRecord()
{
    m_itemType = GetField(m_buffer, ItemTypeLastByte, 1);
    const std::optional<ItemKind> kind = itemKindFromCode(m_itemType);
    if (!kind) {
        m_notifier.notice(RecordNotices::unknownType());
        return false;
    }

    m_ui.FrameAdv[std::size_t(codeOf(*kind))]->setVisible(true);
    const FieldValues::ShowResult shown = FieldValues::show(m_buffer, *kind, m_lists);
    // Each value goes into its control at once, in show order: a control's
    // handler runs before the next value is shown.
    for (const FieldValues::Shown &field : shown.values) {
        QWidget *control = m_ui.controls[indexOf(field.control)];
        if (!field.isPosition) {
            const QString text = FieldValues::boxText(field);
            if (auto *box = qobject_cast<BoundedLineEdit *>(control)) {
                box->setProgramText(text);
            } else {
                m_ui.BaseID->setText(text);
                m_ui.BaseType->setText(QLatin1StringView(itemKindName(*kind)));
                if (!showNameAndDescription(qint16(field.value))) {
                    m_notifier.notice(RecordNotices::openError());
                    return false;
                }
            }
            continue;
        }
        auto *list = static_cast<TagComboBox *>(control);
        if (!field.selects)
            continue;
        list->setTag(QString::number(field.value));
        if (field.outOfList)
            break;
        list->setCurrentIndex(field.value);
    }
    if (shown.failed) {
        m_notifier.notice(RecordNotices::openError());
        return false;
    }
    m_heldAtShow = held();
    return true;
}

bool RecordBinder::showNameAndDescription(qint16 itemNumber)
{
    const std::optional<ItemTexts> texts = LookupItemTexts(m_lines, itemNumber);
    if (!texts)
        return false;
    m_ui.BaseName->setProgramText(texts->name);
    m_ui.BaseDes->setProgramText(texts->description);
    m_ui.BaseDes->setEnabled(texts->hasDescription);
    return true;
}

FieldValues::HeldValues RecordBinder::held() const
{
    FieldValues::HeldValues values;
    for (std::size_t i = 0; i < ControlCount; ++i) {
        QWidget *control = m_ui.controls[i];
        if (auto *box = qobject_cast<BoundedLineEdit *>(control))
            values[i].text = box->text();
        else if (auto *list = qobject_cast<TagComboBox *>(control))
            values[i].position = list->currentIndex();
    }
    return values;
}

bool RecordBinder::StoreRecord(ProtoBuffer &buffer) const
{
    // A type that could not be shown has no fields to store.
    const std::optional<ItemKind> kind = shownKind();
    if (!kind)
        return true;
    if (!FieldValues::store(buffer, *kind, held(), m_lists, &m_heldAtShow)) {
        m_notifier.notice(RecordNotices::unvalidValue());
        return false;
    }
    return true;
}

void RecordBinder::StoreTexts(MessageLines &lines) const
{
    StoreNameAndDescription(lines, GetField(m_buffer, ItemNumberLastByte, ItemNumberWidth), m_ui.BaseName->text(),
                            m_ui.BaseDes->isEnabled(), m_ui.BaseDes->text());
}

void RecordBinder::markSaved()
{
    m_heldAtShow = held();
    for (TagComboBox *list : m_ui.choiceLists)
        list->setTag(QString::number(list->currentIndex()));
}

RecordBinder::Snapshot RecordBinder::capture() const
{
    Snapshot snapshot;
    QWidget *form = m_ui.FrameBase->window();
    for (auto *label : {m_ui.BaseID, m_ui.BaseType})
        snapshot.texts.insert(label->objectName(), label->text());
    for (auto *box : form->findChildren<BoundedLineEdit *>())
        snapshot.texts.insert(box->objectName(), box->text());
    snapshot.texts.insert(m_ui.BaseDes->objectName(), m_ui.BaseDes->text());
    snapshot.enabled.insert(m_ui.BaseDes->objectName(), m_ui.BaseDes->isEnabled());
    for (auto *list : form->findChildren<TagComboBox *>())
        snapshot.lists.insert(list->objectName(), {list->currentIndex(), list->tag()});
    for (auto *panel : m_ui.FrameAdv)
        snapshot.panelsVisible.append(panel->isVisibleTo(form));
    snapshot.heldAtShow = m_heldAtShow;
    return snapshot;
}

void RecordBinder::restore(const Snapshot &snapshot)
{
    QWidget *form = m_ui.FrameBase->window();
    // Putting values back is no edit: no handler may mark anything.
    for (auto *label : {m_ui.BaseID, m_ui.BaseType})
        label->setText(snapshot.texts.value(label->objectName()));
    for (auto *box : form->findChildren<BoundedLineEdit *>()) {
        const QSignalBlocker blocker(box);
        box->setProgramText(snapshot.texts.value(box->objectName()));
    }
    {
        const QSignalBlocker blocker(m_ui.BaseDes);
        m_ui.BaseDes->setProgramText(snapshot.texts.value(m_ui.BaseDes->objectName()));
        m_ui.BaseDes->setEnabled(snapshot.enabled.value(m_ui.BaseDes->objectName()));
    }
    for (auto *list : form->findChildren<TagComboBox *>()) {
        const QSignalBlocker blocker(list);
        const auto [position, tag] = snapshot.lists.value(list->objectName());
        list->setCurrentIndex(position);
        list->setTag(tag);
    }
    for (std::size_t i = 0; i < m_ui.FrameAdv.size(); ++i)
        m_ui.FrameAdv[i]->setVisible(snapshot.panelsVisible.value(qsizetype(i)));
    m_heldAtShow = snapshot.heldAtShow;
}

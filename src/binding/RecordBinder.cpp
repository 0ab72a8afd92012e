#include "binding/RecordBinder.h"

#include "app/AppState.h"
#include "messages/ItemTexts.h"
#include "record/FieldAccess.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/Dialogs.h"
#include "ui/FormMainLayout.h"
#include "ui/TagComboBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

const QStringList itemTypeNameList = {
    QStringLiteral("armor"), QStringLiteral("containter"), QStringLiteral("drug"), QStringLiteral("weapon"),
    QStringLiteral("ammo"),  QStringLiteral("misc"),       QStringLiteral("key"),
};

// Position p of the stat lists stands for stat p - 1; DID1's last entry for -2.
constexpr int minStatPosition = 39;
constexpr qint16 minStatValue = -2;

// Digits with an optional leading minus, within the 16-bit range.
std::optional<qint16> parseNumber(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^-?[0-9]+$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < -32768 || value > 32767)
        return std::nullopt;
    return qint16(value);
}

// The decimal digit of one hex half of the attack-mode byte; halves 10 to 15
// have no decimal digit.
std::optional<int> decimalDigit(QChar hexDigit)
{
    if (hexDigit < u'0' || hexDigit > u'9')
        return std::nullopt;
    return hexDigit.unicode() - u'0';
}

} // namespace

RecordBinder::RecordBinder(AppState &state, FormMainLayout &ui, Dialogs &dialogs)
    : m_state(state), m_ui(ui), m_dialogs(dialogs)
{
}

QWidget *RecordBinder::control(const char *name) const
{
    // Showing a record looks up some thirty controls, and findChild searches
    // the whole window for each; the window's controls never change, so each
    // is searched for once.
    const QLatin1StringView key(name);
    auto found = m_controls.constFind(key);
    if (found == m_controls.cend())
        found = m_controls.insert(key, m_ui.FrameBase->window()->findChild<QWidget *>(key));
    QWidget *widget = found.value();
    Q_ASSERT_X(widget, "RecordBinder", name);
    return widget;
}

template <typename T>
T *RecordBinder::controlAs(const char *name) const
{
    auto *widget = qobject_cast<T *>(control(name));
    Q_ASSERT_X(widget, "RecordBinder", name);
    return widget;
}

bool RecordBinder::ShowRecord()
{
    m_state.itemTypeNames = itemTypeNameList;
    EditState &edit = m_state.edit;
    edit.ItemType = GetField(m_state.protoBuffer, ItemTypeLastByte, 1);
    if (edit.ItemType < 0 || edit.ItemType >= ItemTypeCount) {
        m_dialogs.notice(QStringLiteral("Error, unknown file type!"));
        return false;
    }

    m_ui.FrameAdv[std::size_t(edit.ItemType)]->setVisible(true);
    try {
        for (const FieldRow *row : RecordLayout::showSequence(edit.ItemType))
            showRow(*row);
    } catch (const FieldError &) {
        m_dialogs.notice(QStringLiteral("Open error!"));
        return false;
    } catch (const BindFailure &) {
        m_dialogs.notice(QStringLiteral("Open error!"));
        return false;
    }
    return true;
}

void RecordBinder::showRow(const FieldRow &row)
{
    const qint16 value = GetField(m_state.protoBuffer, row.lastByte, row.showWidth);
    switch (row.encoding) {
    case Encoding::Caption: {
        controlAs<QLabel>(row.control)->setText(QString::number(value));
        m_ui.BaseType->setText(m_state.itemTypeNames.at(m_state.edit.ItemType));
        showNameAndDescription(value);
        break;
    }
    case Encoding::Number:
        controlAs<BoundedLineEdit>(row.control)->setProgramText(QString::number(value));
        break;
    case Encoding::Position:
    case Encoding::Stat:
    case Encoding::StatWithMin: {
        auto *list = controlAs<TagComboBox>(row.control);
        int position = value;
        if (row.encoding == Encoding::StatWithMin && value == minStatValue)
            position = minStatPosition;
        else if (row.encoding != Encoding::Position)
            position = value + 1;
        list->setTag(QString::number(position));
        // DID1's last entry stands for -2 only: a stat of 38 has no entry there,
        // as in the other stat lists, rather than being shown (and saved) as -2.
        const int entries = row.encoding == Encoding::StatWithMin && value != minStatValue
            ? minStatPosition : list->count();
        if (position < -1 || position >= entries)
            throw BindFailure();
        list->setCurrentIndex(position);
        break;
    }
    case Encoding::ItemData: {
        auto *list = controlAs<TagComboBox>(row.control);
        for (int p = 0; p < list->count(); ++p) {
            if (list->itemDataAt(p) == value) {
                list->setTag(QString::number(p));
                list->setCurrentIndex(p);
                break;
            }
        }
        break;
    }
    case Encoding::AttackModes: {
        const QString hex = QString::number(value, 16).toUpper().rightJustified(2, u'0');
        const std::pair<const char *, QChar> halves[] = {{row.control, hex.back()}, {row.control2, hex.front()}};
        for (const auto &[name, digit] : halves) {
            const std::optional<int> code = decimalDigit(digit);
            if (!code)
                throw BindFailure();
            auto *list = controlAs<TagComboBox>(name);
            // Every entry is compared; the codes are distinct, so at most one matches.
            for (int p = 0; p < list->count(); ++p) {
                if (list->itemDataAt(p) == *code) {
                    list->setTag(QString::number(p));
                    list->setCurrentIndex(p);
                }
            }
        }
        break;
    }
    }
}

void RecordBinder::showNameAndDescription(qint16 itemNumber)
{
    const std::optional<ItemTexts> texts = LookupItemTexts(m_state.messageLines, itemNumber);
    if (!texts)
        throw BindFailure();
    m_ui.BaseName->setProgramText(texts->name);
    m_ui.BaseDes->setProgramText(texts->description);
    m_ui.BaseDes->setEnabled(texts->hasDescription);
}

bool RecordBinder::StoreRecord()
{
    try {
        for (const FieldRow *row : RecordLayout::storeSequence(m_state.edit.ItemType)) {
            if (row->storeWidth == 0)
                continue;
            SetField(m_state.protoBuffer, row->lastByte, row->storeWidth, storedValue(*row));
        }
    } catch (const FieldError &) {
        m_dialogs.notice(QStringLiteral("Error, unvalid value!"));
        return false;
    } catch (const BindFailure &) {
        m_dialogs.notice(QStringLiteral("Error, unvalid value!"));
        return false;
    }
    return true;
}

qint16 RecordBinder::storedValue(const FieldRow &row) const
{
    switch (row.encoding) {
    case Encoding::Caption:
        break;
    case Encoding::Number: {
        const std::optional<qint16> value = parseNumber(controlAs<BoundedLineEdit>(row.control)->text());
        if (!value)
            throw BindFailure();
        return *value;
    }
    case Encoding::Position:
        return qint16(controlAs<TagComboBox>(row.control)->currentIndex());
    case Encoding::Stat:
    case Encoding::StatWithMin: {
        const int position = controlAs<TagComboBox>(row.control)->currentIndex();
        if (row.encoding == Encoding::StatWithMin && position == minStatPosition)
            return minStatValue;
        return qint16(position - 1);
    }
    case Encoding::ItemData: {
        const auto *list = controlAs<TagComboBox>(row.control);
        if (list->currentIndex() < 0)
            throw BindFailure();
        return qint16(list->itemDataAt(list->currentIndex()));
    }
    case Encoding::AttackModes: {
        const auto *first = controlAs<TagComboBox>(row.control);
        const auto *second = controlAs<TagComboBox>(row.control2);
        if (first->currentIndex() < 0 || second->currentIndex() < 0)
            throw BindFailure();
        const QString hex = QString::number(second->itemDataAt(second->currentIndex()))
            + QString::number(first->itemDataAt(first->currentIndex()));
        bool ok = false;
        const int value = hex.toInt(&ok, 16);
        if (!ok || value < 0 || value > 255)
            throw BindFailure();
        return qint16(value);
    }
    }
    throw BindFailure();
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
}

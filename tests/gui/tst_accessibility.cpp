// What a screen reader is told: the windows' roles, a name for every control
// that takes the focus, and the chooser's rows without their padding.
#include "EditorHarness.h"

#include "ui/FormAbout.h"
#include "ui/FormDlg.h"
#include "ui/PreviewList.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

namespace {

// What a screen reader names the control by. A combo box's name on Linux is
// its current text (Qt gives its label through the label relation instead),
// so there the label or the accessible name set on it counts.
QString nameOf(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return QString();
    if (qobject_cast<QComboBox *>(widget)) {
        const auto labels = iface->relations(QAccessible::Label);
        if (!labels.isEmpty())
            return labels.first().first->text(QAccessible::Name);
        return widget->accessibleName();
    }
    return iface->text(QAccessible::Name);
}

// The object names of the window's controls that take the focus but have no
// accessible name, the window itself not counted.
QStringList unnamedControls(QWidget &window)
{
    QStringList unnamed;
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->focusPolicy() == Qt::NoFocus || widget->window() != &window)
            continue;
        // The viewport and the scroll bars of a list are reached through it.
        if (qobject_cast<QAbstractScrollArea *>(widget->parentWidget()) != nullptr)
            continue;
        if (nameOf(widget).trimmed().isEmpty())
            unnamed.append(QStringLiteral("%1 (%2)").arg(widget->objectName(), widget->metaObject()->className()));
    }
    return unnamed;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TstAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowIsAWindow();
    void everyFocusableControlIsNamed();
    void chooserListNames();
    void previewRowsWithoutPadding();
};

void TstAccessibility::mainWindowIsAWindow()
{
    EditorHarness editor;
    QVERIFY(editor.start());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(editor.form.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Protowright"));
    // Its controls are still its children.
    QVERIFY(iface->childCount() > 0);
}

void TstAccessibility::everyFocusableControlIsNamed()
{
    EditorHarness editor;
    QVERIFY(editor.start());
    // Every panel's controls, whichever record type is shown.
    for (int type = 0; type <= 6; ++type) {
        QByteArray record = knifeRecord();
        record[0x23] = char(type);
        editor.show(record);
        const QStringList unnamed = unnamedControls(*editor.form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("type %1: ").arg(type) + unnamed.join(u", ")));
    }

    QStringList chooserUnnamed = {QStringLiteral("not shown")};
    QStringList aboutUnnamed = {QStringLiteral("not shown")};
    editor.dialogs.onModal = [&](QDialog &dialog) {
        if (qobject_cast<FormDlg *>(&dialog))
            chooserUnnamed = unnamedControls(dialog);
        else if (qobject_cast<FormAbout *>(&dialog))
            aboutUnnamed = unnamedControls(dialog);
        dialog.reject();
    };
    editor.commands->Open();
    editor.commands->SaveAs();
    editor.commands->About();
    QVERIFY2(chooserUnnamed.isEmpty(), qPrintable(chooserUnnamed.join(u", ")));
    QVERIFY2(aboutUnnamed.isEmpty(), qPrintable(aboutUnnamed.join(u", ")));
}

void TstAccessibility::chooserListNames()
{
    EditorHarness editor;
    QVERIFY(editor.start());
    QStringList names;
    editor.dialogs.onModal = [&names](QDialog &dialog) {
        for (const char *list : {"Drive1", "Dir1", "FileList"})
            names.append(nameOf(dialog.findChild<QWidget *>(QLatin1String(list))));
        dialog.reject();
    };
    editor.commands->Open();
    QCOMPARE(names, (QStringList{"Drives", "Folders", "Items Name Preview"}));
}

void TstAccessibility::previewRowsWithoutPadding()
{
    QTemporaryDir items;
    QVERIFY(writeFile(items.filePath(QStringLiteral("knife.pro")), knifeRecord()));
    QVERIFY(writeFile(items.filePath(QStringLiteral("a_rather_long_file_name.pro")), knifeRecord()));
    QVERIFY(writeFile(items.filePath(QStringLiteral("junk.pro")), QByteArray(16, '\x7f')));
    QVERIFY(writeFile(items.filePath(QStringLiteral("Nameless.pro")), makeRecord(0x40, 5, 7)));

    EditorHarness editor;
    QVERIFY(editor.start());
    QStringList shown;
    QStringList spoken;
    editor.dialogs.onModal = [&](QDialog &dialog) {
        auto &chooser = dynamic_cast<FormDlg &>(dialog);
        chooser.setFolder(items.path());
        auto *list = chooser.findChild<PreviewList *>(QStringLiteral("FileList"));
        for (int row = 0; row < list->count(); ++row)
            shown.append(list->rowText(row));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; iface && i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            if (child && child->role() == QAccessible::ListItem)
                spoken.append(child->text(QAccessible::Name));
        }
        dialog.reject();
    };
    editor.commands->Open();

    // The rows are shown as ever, padded to the name column.
    QVERIFY2(shown.contains(QStringLiteral("knife.pro           Knife")), qPrintable(shown.join(u'|')));
    QVERIFY2(shown.contains(QStringLiteral("a_rather_long_file_name.proKnife")), qPrintable(shown.join(u'|')));
    spoken.sort();
    QCOMPARE(spoken,
             (QStringList{"a_rather_long_file_name.pro Knife", "junk.pro not .pro file type", "knife.pro Knife",
                          "nameless.pro"}));
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"

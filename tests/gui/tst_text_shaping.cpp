/*
 * Checks that the fonts the editor gives to message text draw each supported Windows code page the
 * same way full shaping does. For every page it decodes all drawable characters and lays them out
 * twice: once with each widget's font, and once with that font switched to the default style
 * strategy. It then compares the glyph indexes of the two layouts. A second test shows that the
 * comparison can detect a difference, using unshaped Arabic, and is skipped where no installed
 * font draws joined Arabic.
 */
#include "RecordingDialogs.h"

#include "app/AppState.h"
#include "chooser/ChooserSession.h"
#include "messages/CodePage.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/FormDlg.h"
#include "ui/FormMain.h"
#include "ui/ProgramFont.h"

#include <QGlyphRun>
#include <QListWidget>
#include <QTest>
#include <QTextLayout>

namespace {

const QStringList codePages = {
    QStringLiteral("windows-1250"), QStringLiteral("windows-1251"), QStringLiteral("windows-1252"),
    QStringLiteral("windows-1253"), QStringLiteral("windows-1254"), QStringLiteral("windows-1255"),
    QStringLiteral("windows-1256"), QStringLiteral("windows-1257"), QStringLiteral("windows-1258"),
    QStringLiteral("windows-874"),
};

// Every character of the code page that is drawn: no controls, no blanks.
QString drawnCharacters(const CodePage &page)
{
    QByteArray all;
    // Starts at 0x21 because bytes 0x00 to 0x20 are controls and the space, which draw nothing.
    for (int byte = 0x21; byte < 256; ++byte)
        all.append(char(byte));
    QString text;
    for (const QChar c : page.decode(all)) {
        // Blanks, non-printing characters and the replacement character are dropped, so only
        // characters that draw are compared.
        if (c.isPrint() && !c.isSpace() && c != QChar::ReplacementCharacter)
            text.append(c);
    }
    return text;
}

QList<quint32> glyphsOf(const QString &text, const QFont &font)
{
    // A single line over the whole text, so one layout pass yields every glyph run.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

QFont shaped(QFont font)
{
    // Setting PreferDefault replaces any PreferNoShaping on the font, which gives the shaped
    // reference layout.
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

} // namespace

// Text from pro_item.msg must come out as shaping draws it, whatever the
// code page: the windows leave shaping out only where it changes nothing.
class TstTextShaping : public QObject
{
    Q_OBJECT

private slots:
    void messageTextDrawnAsShaped_data();
    void messageTextDrawnAsShaped();
    void arabicNeedsShaping();
};

void TstTextShaping::messageTextDrawnAsShaped_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &page : codePages)
        QTest::newRow(qPrintable(page)) << page;
}

void TstTextShaping::messageTextDrawnAsShaped()
{
    QFETCH(QString, page);
    AppState state;
    state.codePage = CodePage::named(page);
    QCOMPARE(state.codePage.name(), page);
    RecordingDialogs dialogs;
    // The form gets the message-text font strategy chosen for this code page's name.
    FormMain form(ProgramFont::messageTextStrategy(state.codePage.name()));
    ChooserSession session(ChooserSession::Opening{}, state.chooserRows, state.messageLines);
    FormDlg chooser(session, state.codePage.name(), dialogs);
    const QString text = drawnCharacters(state.codePage);
    // Guards against a page that decodes to only a few characters, which would make the comparison
    // say little.
    QVERIFY(text.size() > 90);

    for (const QFont &font : {form.ui.BaseName->font(), form.ui.BaseDes->font(),
                              chooser.findChild<QWidget *>(QStringLiteral("FileList"))->font()}) {
        const QList<quint32> drawn = glyphsOf(text, font);
        QVERIFY(!drawn.isEmpty());
        // Equal glyph lists mean that leaving shaping out, if the strategy does so, changes
        // nothing for this page.
        QCOMPARE(drawn, glyphsOf(text, shaped(font)));
    }
}

// The comparison above can tell: Arabic letters drawn without shaping do
// not join.
void TstTextShaping::arabicNeedsShaping()
{
    const QString text = drawnCharacters(CodePage::named(QStringLiteral("windows-1256")));
    QFont unshaped(QStringLiteral("Times New Roman"));
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    // Without a font that joins Arabic, both layouts match and the check cannot show a difference,
    // so the test is skipped.
    if (glyphsOf(text, unshaped) == glyphsOf(text, shaped(unshaped)))
        QSKIP("no font here draws Arabic with joining forms");
    QVERIFY(glyphsOf(text, unshaped) != glyphsOf(text, shaped(unshaped)));
}

QTEST_MAIN(TstTextShaping)
#include "tst_text_shaping.moc"

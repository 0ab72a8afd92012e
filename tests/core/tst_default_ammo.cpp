/*
 * Checks defaultAmmoEntries, which turns message-file lines into the default-ammo choice list. The
 * list starts with a "None" entry whose item data is -1. Each name line numbered with an
 * ammunition item's number times 100 then adds one entry, in file order. The entries rows trace
 * which lines count and how the name is cut out, and the failures rows are inputs for which the
 * parse gives no list at all. everyAmmunitionNumber feeds all 25 item numbers at once, and every
 * case builds its lines with messageLinesOf.
 */
#include "CoreTestSupport.h"
#include "catalogues/DefaultAmmo.h"

#include <QTest>

class TstDefaultAmmo : public QObject
{
    Q_OBJECT
private slots:
    void entries_data();
    void entries();
    void failures_data();
    void failures();
    void everyAmmunitionNumber();
};

// Each row gives raw lines, then the names and item numbers expected after "None", in order; empty
// lists mean only "None" comes back.
void TstDefaultAmmo::entries_data()
{
    QTest::addColumn<QList<QByteArray>>("file");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("itemData");

    QTest::newRow("no ammunition line") << QList<QByteArray>{"{100}{}{Knife}", "{101}{}{Sharp.}"} << QStringList{}
                                        << QList<int>{};
    // The item number is the line number divided by 100: 3300 gives 33, while the 3301 description
    // line adds nothing.
    QTest::newRow("one name") << QList<QByteArray>{"{3300}{}{Rocket}", "{3301}{}{Boom.}"}
                              << QStringList{QStringLiteral("Rocket")} << QList<int>{33};
    QTest::newRow("five-digit number") << QList<QByteArray>{"{38200}{}{Coil Darts}"}
                                       << QStringList{QStringLiteral("Coil Darts")} << QList<int>{382};
    QTest::newRow("empty head passes") << QList<QByteArray>{"{10}{}{text}"} << QStringList{} << QList<int>{};
    // A line passes the shape check once its first '}' is at index 3 or later, even with no
    // leading '{'; the failures put it at index 0, 1 or 2.
    QTest::newRow("brace at fourth character") << QList<QByteArray>{"abc}"} << QStringList{} << QList<int>{};
    QTest::newRow("short line of another number") << QList<QByteArray>{"{100}"} << QStringList{} << QList<int>{};
    // Only the exact text of an item number times 100 matches: 340, 13400, 34000 and 3401 all miss
    // item 34.
    QTest::newRow("numbers compare whole")
        << QList<QByteArray>{"{340}{}{A}", "{13400}{}{B}", "{34000}{}{C}", "{3401}{}{D}"} << QStringList{}
        << QList<int>{};
    QTest::newRow("leading zero") << QList<QByteArray>{"{03400}{}{A}", "{003400}{}{B}"} << QStringList{}
                                  << QList<int>{};
    // "," + num + "," is looked for in the list's text, so a num with a comma
    // matches where it spans two neighbours of the list, and nowhere else.
    QTest::newRow("two neighbours of the list")
        << QList<QByteArray>{"{3400,11100}{}{Two}"} << QStringList{QStringLiteral("Two")} << QList<int>{3400};
    QTest::newRow("two numbers out of list order")
        << QList<QByteArray>{"{11100,3400}{}{Two}"} << QStringList{} << QList<int>{};
    QTest::newRow("number elsewhere on the line")
        << QList<QByteArray>{"{100}{}{see {3400}}"} << QStringList{} << QList<int>{};
    // Repeats are kept: both 3400 lines give an entry for item 34, and the 3401 line between them
    // gives none.
    QTest::newRow("same number twice") << QList<QByteArray>{"{3400}{}{Thorn Rounds}", "{3401}{}{x}",
                                                            "{3400}{}{Thorn Bolts}"}
                                       << QStringList{QStringLiteral("Thorn Rounds"), QStringLiteral("Thorn Bolts")}
                                       << QList<int>{34, 34};
    QTest::newRow("empty name") << QList<QByteArray>{"{3400}{}{}"} << QStringList{QString()} << QList<int>{34};
    // The name runs from after the third '{' up to the line's last character, excluded: the line
    // is 16 characters, the name starts at 9, so it takes 16 - 9 - 1 = 6 characters, "text} ".
    QTest::newRow("cut by counting") << QList<QByteArray>{"{3400}{}{text}  "} << QStringList{QStringLiteral("text} ")}
                                     << QList<int>{34};
    QTest::newRow("text after the name") << QList<QByteArray>{"{3400}{}{FMJ} old"}
                                         << QStringList{QStringLiteral("FMJ} ol")} << QList<int>{34};
    // The bytes come back decoded as Windows-1252, where 0xE9 is é and 0x80 is €.
    QTest::newRow("code page text") << QList<QByteArray>{"{3500}{}{Caf\xe9 \x80}"}
                                    << QStringList{QStringLiteral(u"Café €")} << QList<int>{35};
    // Entries keep the lines' order in the file; 500 is not an ammunition number and is skipped.
    QTest::newRow("file order, not list order")
        << QList<QByteArray>{"{3800}{}{Last}", "{500}{}{Other}", "{3400}{}{First}", "{11100}{}{Mid}"}
        << QStringList{QStringLiteral("Last"), QStringLiteral("First"), QStringLiteral("Mid")}
        << QList<int>{38, 34, 111};
}

void TstDefaultAmmo::entries()
{
    QFETCH(QList<QByteArray>, file);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, itemData);

    const std::optional<QList<AmmoEntry>> entries = defaultAmmoEntries(messageLinesOf(file));
    QVERIFY(entries);
    // One more than the names, for the leading "None" entry.
    QCOMPARE(entries->size(), texts.size() + 1);
    QCOMPARE(entries->first().text, QStringLiteral("None"));
    QCOMPARE(entries->first().itemData, -1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QCOMPARE(entries->at(i + 1).text, texts.at(i));
        QCOMPARE(entries->at(i + 1).itemData, itemData.at(i));
    }
}

void TstDefaultAmmo::failures_data()
{
    QTest::addColumn<QList<QByteArray>>("file");

    QTest::newRow("no lines") << QList<QByteArray>{};
    // Any empty line fails the whole file, not only a trailing one.
    QTest::newRow("empty line") << QList<QByteArray>{"{3400}{}{FMJ}", "", "{100}{}{Knife}"};
    QTest::newRow("empty last line") << QList<QByteArray>{"{3400}{}{FMJ}", "", ""};
    QTest::newRow("no brace") << QList<QByteArray>{"{100}{}{Knife}", "# comment"};
    // A first '}' at index 0, 1 or 2 fails the file, whatever the line's number.
    QTest::newRow("brace first") << QList<QByteArray>{"}{}{x}"};
    QTest::newRow("brace second") << QList<QByteArray>{"{}{}{x}"};
    QTest::newRow("brace third") << QList<QByteArray>{"{1}{}{x}"};
    // An ammunition line needs its name field: "{3400}{}" has none, and "{3400}{}{" is one short,
    // since 9 - 9 - 1 gives a length of -1.
    QTest::newRow("ammunition line without name field") << QList<QByteArray>{"{3400}{}"};
    QTest::newRow("ammunition line one short") << QList<QByteArray>{"{3400}{}{"};
    // A bare 38200 matches item 382, but the line has no name, so the file fails.
    QTest::newRow("ammunition number alone") << QList<QByteArray>{"{38200}"};
}

void TstDefaultAmmo::failures()
{
    QFETCH(QList<QByteArray>, file);
    QVERIFY(!defaultAmmoEntries(messageLinesOf(file)));
}

// Each of the 25 ammunition items, by item number, in the order the game
// lists them; their name lines in reverse give the entries in reverse.
void TstDefaultAmmo::everyAmmunitionNumber()
{
    const QList<int> items{34,  111, 31, 357, 30,  29,  33,  358, 359, 36, 35, 363, 360,
                           121, 163, 14, 32,  382, 362, 361, 39,  274, 37, 95, 38};
    QList<QByteArray> file;
    // Walking the items backwards puts the last item's lines first, so entry i + 1 must hold
    // items[24 - i].
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        // Each item gets a name line at item * 100 and a description line at item * 100 + 1; only
        // the name line becomes an entry.
        file.append("{" + QByteArray::number(*it) + "00}{}{Ammo " + QByteArray::number(*it) + "}");
        file.append("{" + QByteArray::number(*it) + "01}{}{Rounds.}");
    }
    const std::optional<QList<AmmoEntry>> entries = defaultAmmoEntries(messageLinesOf(file));
    QVERIFY(entries);
    // 25 items plus "None".
    QCOMPARE(entries->size(), 26);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int item = items.at(items.size() - 1 - i);
        QCOMPARE(entries->at(i + 1).itemData, item);
        QCOMPARE(entries->at(i + 1).text, QStringLiteral("Ammo %1").arg(item));
    }
}

QTEST_APPLESS_MAIN(TstDefaultAmmo)
#include "tst_default_ammo.moc"

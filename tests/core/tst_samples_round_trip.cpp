// Reading and writing the shipped samples without changes gives back the
// same bytes: item files through the record core, pro_item.msg through the
// message store.
#include "messages/MessageFile.h"
#include "record/FieldAccess.h"
#include "record/ProtoFile.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList sampleItems()
{
    QDir samples(QStringLiteral(PW_SAMPLES_DIR));
    return samples.entryList({QStringLiteral("*.pro")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

class TstSamplesRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void samplesHoldEveryItemType()
    {
        QSet<int> types;
        for (const QString &name : sampleItems()) {
            const QByteArray bytes = readBytes(QDir(QStringLiteral(PW_SAMPLES_DIR)).filePath(name));
            if (bytes.size() > ItemTypeLastByte)
                types.insert(quint8(bytes.at(ItemTypeLastByte)));
        }
        for (int type = 0; type < ItemKindCount; ++type)
            QVERIFY2(types.contains(type), qPrintable(QStringLiteral("no sample of type %1").arg(type)));
    }

    void itemFile_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : sampleItems())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Read, write back unchanged; then every field that the layout binds is
    // read and stored again with its own value, as showing and storing do.
    void itemFile()
    {
        QFETCH(QString, name);
        const QString source = QDir(QStringLiteral(PW_SAMPLES_DIR)).filePath(name);
        const QByteArray original = readBytes(source);
        QVERIFY(!original.isEmpty());

        ProtoBuffer buffer;
        QVERIFY(ReadProtoFile(source, buffer));
        QTemporaryDir dir;
        const QString copy = dir.filePath(name);
        QVERIFY(WriteProtoFile(copy, buffer));
        QCOMPARE(readBytes(copy), original);

        const std::optional<ItemKind> kind = itemKindFromCode(GetField(buffer, ItemTypeLastByte, 1));
        if (!kind)
            return; // not an item the editor shows
        for (const FieldRow *row : RecordLayout::storeSequence(*kind)) {
            const FieldRow &field = *row;
            if (field.encoding == Encoding::AttackModes || field.encoding == Encoding::Caption)
                continue;
            SetField(buffer, field.lastByte, field.storeWidth, GetField(buffer, field.lastByte, field.showWidth));
        }
        // Fields shown from fewer bytes than they are stored in carry zero high
        // bytes in the samples, so nothing may change.
        QCOMPARE(buffer.bytes(), original);
    }

    void messageFile()
    {
        const QByteArray original =
            readBytes(QDir(QStringLiteral(PW_SAMPLES_DIR)).filePath(QStringLiteral("pro_item.msg")));
        QVERIFY(original.endsWith("\r\n"));

        MessageLines lines;
        QVERIFY(ReadMessageFile(MessageFile::pathIn(QStringLiteral(PW_SAMPLES_DIR)),
                                CodePage::named(QStringLiteral("windows-1252")), lines));
        QTemporaryDir dir;
        QVERIFY(WriteMessageFile(MessageFile::pathIn(dir.path()), lines));
        QCOMPARE(readBytes(MessageFile::pathIn(dir.path())), original);
    }
};

QTEST_APPLESS_MAIN(TstSamplesRoundTrip)
#include "tst_samples_round_trip.moc"

/*
 * Checks the record field accessors: parseOffsetText turns hex text into an offset, GetField reads
 * a field as a signed 16-bit value and SetField writes one. Both accessors take the offset either
 * as text or as a number. The offset names the field's last byte, and a read of width 1, 2 or 4
 * covers that many bytes ending there, big-endian. The tables pin down the edges: offsets below 3,
 * other widths, positions at or past the record's end, and which inputs raise a FieldError of kind
 * Overflow or another kind. Two loops write and read back every 16-bit value and every byte value.
 */
#include "record/FieldAccess.h"

#include <QTest>

#include <functional>

namespace {

// Builds record bytes from hex text, so each row shows its bytes one by one.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// What a call raised: "" for nothing, else the kind of FieldError.
QString raised(const std::function<void()> &call)
{
    try {
        call();
    } catch (const FieldError &e) {
        // Only FieldError is caught, so any other exception leaves the test; every kind but
        // Overflow is reported as "range".
        return e.kind() == FieldError::Kind::Overflow ? QStringLiteral("overflow") : QStringLiteral("range");
    }
    return QString();
}

} // namespace

class TstFieldAccess : public QObject
{
    Q_OBJECT
private slots:
    void parseOffsetText_data();
    void parseOffsetText();
    void getField_data();
    void getField();
    void getFieldIgnoresLetterCase();
    void setField_data();
    void setField();
    void setFieldIgnoresLetterCase();
    void everyValueReadsBack_data();
    void everyValueReadsBack();
    void everyByteReadsBack();
};

// Offsets are bare hex digits in either case. Anything else gives -1: an empty text, a 0x prefix,
// a sign, a space, or a value too large for an int.
void TstFieldAccess::parseOffsetText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("item type") << "23" << 0x23;
    QTest::newRow("one digit") << "3" << 3;
    QTest::newRow("lower case") << "2f" << 0x2f;
    QTest::newRow("upper case") << "2F" << 0x2f;
    QTest::newRow("letter only") << "b" << 0xb;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "007c" << 0x7c;
    // 0x1f3f is 7999.
    QTest::newRow("end of largest record") << "1f3f" << 7999;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("not hex") << "2g" << -1;
    QTest::newRow("prefix") << "0x2f" << -1;
    QTest::newRow("sign") << "-3" << -1;
    QTest::newRow("plus") << "+3" << -1;
    QTest::newRow("blank") << " 3" << -1;
    // Ten hex digits need 40 bits, more than an int holds.
    QTest::newRow("too large") << "ffffffffff" << -1;
}

void TstFieldAccess::parseOffsetText()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(::parseOffsetText(text), expected);
}

// Each row reads width bytes ending at offset. error is empty when nothing is raised, and expected
// is then the value read.
void TstFieldAccess::getField_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("error");

    // Width 4 over 00 00 00 0C gives 12, like width 2, because the top two bytes are zero.
    QTest::newRow("item number width 2") << hex("0000000c") << "3" << 2 << 12 << "";
    QTest::newRow("item number width 4") << hex("0000000c") << "3" << 4 << 12 << "";
    // Offsets below 3 read 0 whatever the bytes and width: byte 2 here is 07, yet the result is 0.
    QTest::newRow("width 1 below 3") << hex("00000707") << "2" << 1 << 0 << "";
    QTest::newRow("width 2 below 3") << hex("07070707") << "2" << 2 << 0 << "";
    QTest::newRow("width 4 at 0") << hex("07070707") << "0" << 4 << 0 << "";
    // Offset text that is not hex reads 0 instead of raising.
    QTest::newRow("not hex reads 0") << hex("07070707") << "zz" << 1 << 0 << "";
    QTest::newRow("last byte at N-1") << hex("aaaaaaaa2a") << "4" << 1 << 42 << "";
    // The record is 5 bytes, so offset 4 is its last byte. Offset 5, or any field ending at or
    // past it, reads 0 with no error.
    QTest::newRow("last byte at N") << hex("aaaaaaaa2a") << "5" << 1 << 0 << "";
    QTest::newRow("width 2 ending at N") << hex("aaaaaaaa2a") << "5" << 2 << 0 << "";
    QTest::newRow("width 4 ending past N") << hex("aaaaaaaa2a") << "9" << 4 << 0 << "";
    QTest::newRow("empty record") << QByteArray() << "3" << 2 << 0 << "";

    QTest::newRow("width 1 FF") << hex("aaaaaaff") << "3" << 1 << 255 << "";
    // Width 1 reads only the named byte, 0x12, not the one after it.
    QTest::newRow("width 1 takes the named byte") << hex("aaaaaa1234") << "3" << 1 << 0x12 << "";

    // Width 2 is two's complement over bytes offset-1 and offset: FF F6 is 65526 - 65536 = -10.
    QTest::newRow("width 2 FF F6") << hex("aaaaaaaafff6") << "5" << 2 << -10 << "";
    QTest::newRow("width 2 80 00") << hex("aaaaaaaa8000") << "5" << 2 << -32768 << "";
    QTest::newRow("width 2 7F FF") << hex("aaaaaaaa7fff") << "5" << 2 << 32767 << "";
    QTest::newRow("width 2 01 2C") << hex("aaaaaaaa012c") << "5" << 2 << 300 << "";

    QTest::newRow("width 4 00 00 01 2C") << hex("aaaa0000012c") << "5" << 4 << 300 << "";
    // Width 4 accepts top bytes 00 00 and takes the low two as signed, so 00 00 FF F6 is -10. It
    // also accepts FF FF over a low half of 0x8000 or more, a true sign extension.
    QTest::newRow("width 4 00 00 FF F6") << hex("aaaa0000fff6") << "5" << 4 << -10 << "";
    QTest::newRow("width 4 FF FF FF F6") << hex("aaaafffffff6") << "5" << 4 << -10 << "";
    QTest::newRow("width 4 00 00 80 00") << hex("aaaa00008000") << "5" << 4 << -32768 << "";
    QTest::newRow("width 4 FF FF 80 00") << hex("aaaaffff8000") << "5" << 4 << -32768 << "";
    QTest::newRow("width 4 00 00 7F FF") << hex("aaaa00007fff") << "5" << 4 << 32767 << "";
    QTest::newRow("width 4 FF FF FF FF") << hex("aaaaffffffff") << "5" << 4 << -1 << "";
    // Any other top pair raises Overflow: 00 01 00 00 is 65536, and FF FF 7F FF has FF FF above a
    // non-negative low half.
    QTest::newRow("width 4 00 01 00 00") << hex("aaaa00010000") << "5" << 4 << 0 << "overflow";
    QTest::newRow("width 4 FF FF 7F FF") << hex("aaaaffff7fff") << "5" << 4 << 0 << "overflow";
    QTest::newRow("width 4 80 00 00 00") << hex("aaaa80000000") << "5" << 4 << 0 << "overflow";
    QTest::newRow("width 4 7F FF FF FF") << hex("aaaa7fffffff") << "5" << 4 << 0 << "overflow";
    QTest::newRow("width 4 01 00 00 00") << hex("aaaa01000000") << "5" << 4 << 0 << "overflow";
    // At offset 6 the field ends past the 6-byte record, so the read gives 0 and raises nothing,
    // even over bytes that overflow at offset 5.
    QTest::newRow("width 4 overflow past N is 0") << hex("aaaa01000000") << "6" << 4 << 0 << "";

    // Widths other than 1, 2 and 4 read 0.
    QTest::newRow("width 3 reads 0") << hex("aaaa0000012c") << "5" << 3 << 0 << "";
    QTest::newRow("width 0 reads 0") << hex("aaaa0000012c") << "5" << 0 << 0 << "";
    QTest::newRow("width 5 reads 0") << hex("aaaa0000012c") << "5" << 5 << 0 << "";
}

void TstFieldAccess::getField()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, offset);
    QFETCH(int, width);
    QFETCH(int, expected);
    QFETCH(QString, error);

    const ProtoBuffer buffer(bytes);
    // No row expects -999, so a call that never assigns cannot pass as a read of 0.
    qint16 value = -999;
    QCOMPARE(raised([&] { value = GetField(buffer, offset, width); }), error);
    if (error.isEmpty())
        QCOMPARE(int(value), expected);

    // The numeric position names the same field.
    QCOMPARE(raised([&] { value = GetField(buffer, ::parseOffsetText(offset), width); }), error);
    if (error.isEmpty())
        QCOMPARE(int(value), expected);
}

// Bytes 0x2e and 0x2f hold 01 42, so width 2 at "2f" reads 0x142. "b" names byte 0x0b with a
// single digit in either case.
void TstFieldAccess::getFieldIgnoresLetterCase()
{
    QByteArray bytes(0x30, '\x00');
    bytes[0x2e] = '\x01';
    bytes[0x2f] = '\x42';
    bytes[0x0b] = '\x07';
    const ProtoBuffer buffer(bytes);
    QCOMPARE(GetField(buffer, u"2f", 2), qint16(0x142));
    QCOMPARE(GetField(buffer, u"2F", 2), qint16(0x142));
    QCOMPARE(GetField(buffer, u"b", 1), qint16(7));
    QCOMPARE(GetField(buffer, u"B", 1), qint16(7));
}

// Each row writes value at offset with the given width into before and expects the bytes in after.
// error works as in getField_data, and on an error the record stays as it was.
void TstFieldAccess::setField_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("error");

    // The field is bytes 4..7, offset "7"; the bytes around it must survive.
    const char *around = "aaaaaaaa%1bb";
    // Puts four field bytes into the pattern, giving a 9-byte record: aa four times, the field at
    // 4 to 7, and bb at 8.
    auto rec = [around](const char *field) {
        return hex(QString::fromLatin1(around).arg(QLatin1String(field)).toLatin1().constData());
    };

    QTest::newRow("width 1 255") << rec("12345600") << "7" << 1 << 255 << rec("123456ff") << "";
    QTest::newRow("width 1 0") << rec("12345611") << "7" << 1 << 0 << rec("12345600") << "";
    // Width 1 takes 0 to 255, so 256 and -1 raise Overflow and leave the byte as it was.
    QTest::newRow("width 1 256") << rec("12345611") << "7" << 1 << 256 << rec("12345611") << "overflow";
    QTest::newRow("width 1 -1") << rec("12345611") << "7" << 1 << -1 << rec("12345611") << "overflow";
    // Offset 9 is past the 9-byte record, but the value check comes first, so the error is
    // Overflow, not range.
    QTest::newRow("width 1 overflow before range")
        << rec("12345611") << "9" << 1 << 256 << rec("12345611") << "overflow";

    QTest::newRow("width 2 -10") << rec("12345678") << "7" << 2 << -10 << rec("1234fff6") << "";
    QTest::newRow("width 2 300") << rec("12345678") << "7" << 2 << 300 << rec("1234012c") << "";
    QTest::newRow("width 2 -32768") << rec("12345678") << "7" << 2 << -32768 << rec("12348000") << "";
    QTest::newRow("width 2 32767") << rec("12345678") << "7" << 2 << 32767 << rec("12347fff") << "";

    // A non-negative value at width 4 clears the top two bytes: 300 over FF FF FF FF gives 00 00
    // 01 2C.
    QTest::newRow("width 4 300") << rec("ffffffff") << "7" << 4 << 300 << rec("0000012c") << "";
    QTest::newRow("width 4 32767") << rec("ffff0000") << "7" << 4 << 32767 << rec("00007fff") << "";
    QTest::newRow("width 4 0") << rec("12345678") << "7" << 4 << 0 << rec("00000000") << "";
    QTest::newRow("width 4 -32768") << rec("00000000") << "7" << 4 << -32768 << rec("ffff8000") << "";
    // A negative value keeps the old bytes when they already read back as that value: 00 00 FF F6
    // reads -10, so it stays. Otherwise the value is sign-extended, as FF FF FF F6.
    QTest::newRow("width 4 -10 over 0000FFF6 kept") << rec("0000fff6") << "7" << 4 << -10 << rec("0000fff6") << "";
    QTest::newRow("width 4 -10 over 00000005") << rec("00000005") << "7" << 4 << -10 << rec("fffffff6") << "";
    QTest::newRow("width 4 -10 over FFFFFFF6") << rec("fffffff6") << "7" << 4 << -10 << rec("fffffff6") << "";
    QTest::newRow("width 4 -10 over 0000FFF7") << rec("0000fff7") << "7" << 4 << -10 << rec("fffffff6") << "";
    QTest::newRow("width 4 -1 over 12345678") << rec("12345678") << "7" << 4 << -1 << rec("ffffffff") << "";
    QTest::newRow("width 4 -1 over 0000FFFF kept") << rec("0000ffff") << "7" << 4 << -1 << rec("0000ffff") << "";
    QTest::newRow("width 4 -1 over 0001FFFF") << rec("0001ffff") << "7" << 4 << -1 << rec("ffffffff") << "";
    QTest::newRow("width 4 -1 over 0100FFFF") << rec("0100ffff") << "7" << 4 << -1 << rec("ffffffff") << "";
    QTest::newRow("width 4 -1 over 0000FFFE") << rec("0000fffe") << "7" << 4 << -1 << rec("ffffffff") << "";
    QTest::newRow("width 4 -1 over 0000FEFF") << rec("0000feff") << "7" << 4 << -1 << rec("ffffffff") << "";
    QTest::newRow("width 4 -1 over FFFF0000") << rec("ffff0000") << "7" << 4 << -1 << rec("ffffffff") << "";
    QTest::newRow("width 4 5 over 0000FFF6") << rec("0000fff6") << "7" << 4 << 5 << rec("00000005") << "";

    // Width 3 writes a zero byte and then the 16 bits, leaving byte 4 alone: 300 gives 00 01 2C
    // and -10 gives 00 FF F6.
    QTest::newRow("width 3 300") << rec("ffffffff") << "7" << 3 << 300 << rec("ff00012c") << "";
    QTest::newRow("width 3 -10") << rec("ffffffff") << "7" << 3 << -10 << rec("ff00fff6") << "";
    // Widths 0 and 5 write nothing and raise nothing.
    QTest::newRow("width 0") << rec("12345678") << "7" << 0 << 1 << rec("12345678") << "";
    QTest::newRow("width 5") << rec("12345678") << "7" << 5 << 1 << rec("12345678") << "";

    // Offsets below 3 write nothing and raise nothing, even in a record too short to hold them;
    // offset text that is not hex does the same.
    QTest::newRow("width 1 at 2") << rec("12345678") << "2" << 1 << 9 << rec("12345678") << "";
    QTest::newRow("width 2 at 2") << rec("12345678") << "2" << 2 << 9 << rec("12345678") << "";
    QTest::newRow("width 4 at 0") << rec("12345678") << "0" << 4 << 9 << rec("12345678") << "";
    QTest::newRow("below 3 in a short record") << hex("aaaa") << "2" << 1 << 9 << hex("aaaa") << "";
    QTest::newRow("not hex") << rec("12345678") << "zz" << 1 << 9 << rec("12345678") << "";
    // Offset 3 with width 4 reaches down to byte 0, so after is spelt out whole rather than built
    // through rec.
    QTest::newRow("width 4 at 3") << rec("12345678") << "3" << 4 << 12 << hex("0000000c12345678bb") << "";

    // Offset 8 is the record's last byte, so bb is overwritten. Offset 9 equals the size and
    // raises the range error at every width.
    QTest::newRow("last byte at N-1") << rec("12345678") << "8" << 1 << 7 << hex("aaaaaaaa1234567807") << "";
    QTest::newRow("width 1 at N") << rec("12345678") << "9" << 1 << 7 << rec("12345678") << "range";
    QTest::newRow("width 2 at N") << rec("12345678") << "9" << 2 << 7 << rec("12345678") << "range";
    QTest::newRow("width 4 at N") << rec("12345678") << "9" << 4 << -1 << rec("12345678") << "range";
    // 0x1f40 is 8000.
    QTest::newRow("far past the end") << rec("12345678") << "1f40" << 2 << 7 << rec("12345678") << "range";
    QTest::newRow("empty record") << QByteArray() << "3" << 2 << 7 << QByteArray() << "range";
}

void TstFieldAccess::setField()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, offset);
    QFETCH(int, width);
    QFETCH(int, value);
    QFETCH(QByteArray, after);
    QFETCH(QString, error);

    // Each row runs once with the text offset and once with its parsed number; both runs must
    // raise the same error and leave the same bytes.
    ProtoBuffer byText(before);
    QCOMPARE(raised([&] { SetField(byText, offset, width, qint16(value)); }), error);
    QCOMPARE(byText.bytes().toHex(' '), after.toHex(' '));

    ProtoBuffer byNumber(before);
    QCOMPARE(raised([&] { SetField(byNumber, ::parseOffsetText(offset), width, qint16(value)); }), error);
    QCOMPARE(byNumber.bytes().toHex(' '), after.toHex(' '));
}

void TstFieldAccess::setFieldIgnoresLetterCase()
{
    // The record has 0x31 bytes, so byte 0x30 lies just past the field and shows that it stays aa.
    const QByteArray before(0x31, '\xaa');
    ProtoBuffer lower(before);
    ProtoBuffer upper(before);
    SetField(lower, u"2f", 4, 300);
    SetField(upper, u"2F", 4, 300);
    QCOMPARE(lower, upper);
    // Offset 0x2f at width 4 covers 0x2c to 0x2f, and the bytes at 0x2b and 0x30 stay aa.
    QCOMPARE(lower.bytes().mid(0x2b, 6).toHex(' '), QByteArray("aa 00 00 01 2c aa"));
}

// Each row starts the field from different bytes, among them bytes that already read as -1 or -10
// and bytes that overflow when read.
void TstFieldAccess::everyValueReadsBack_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("width 2") << 2 << hex("5555");
    QTest::newRow("width 4 over zeros") << 4 << hex("00000000");
    QTest::newRow("width 4 over FF FF FF FF") << 4 << hex("ffffffff");
    QTest::newRow("width 4 over 00 00 FF F6") << 4 << hex("0000fff6");
    QTest::newRow("width 4 over an overflowing value") << 4 << hex("12345678");
}

void TstFieldAccess::everyValueReadsBack()
{
    QFETCH(int, width);
    QFETCH(QByteArray, field);

    // The record is four a5 bytes, the field, then 5a. lastByte = size - 2 is the field's last
    // byte, so the width covers exactly the field and the bytes at both ends must survive.
    const QByteArray before = hex("a5a5a5a5") + field + hex("5a");
    const int lastByte = int(before.size()) - 2;
    // Tries all 65536 qint16 values, each on a fresh copy of the record.
    for (int v = -32768; v <= 32767; ++v) {
        ProtoBuffer buffer(before);
        SetField(buffer, lastByte, width, qint16(v));
        const QByteArray &b = buffer.bytes();
        if (GetField(buffer, lastByte, width) != v || b.left(4) != before.left(4) || b.right(1) != before.right(1))
            QFAIL(qPrintable(QStringLiteral("value %1 gave %2").arg(v).arg(QString::fromLatin1(b.toHex(' ')))));
        // The game reads 4-byte fields as 32 bits: a value it was given
        // as 0 or more must not come back with set high bytes.
        if (width == 4 && v >= 0 && (b.at(4) != 0 || b.at(5) != 0))
            QFAIL(qPrintable(QStringLiteral("value %1 gave %2").arg(v).arg(QString::fromLatin1(b.toHex(' ')))));
    }
}

void TstFieldAccess::everyByteReadsBack()
{
    // Writes every byte value at width 1, offset 3, of a 5-byte record; bytes 2 and 4 must stay
    // a5.
    for (int v = 0; v <= 255; ++v) {
        ProtoBuffer buffer(hex("a5a5a5a5a5"));
        SetField(buffer, 3, 1, qint16(v));
        QCOMPARE(int(GetField(buffer, 3, 1)), v);
        QCOMPARE(buffer.at(2), quint8(0xa5));
        QCOMPARE(buffer.at(4), quint8(0xa5));
    }
}

QTEST_APPLESS_MAIN(TstFieldAccess)
#include "tst_field_access.moc"

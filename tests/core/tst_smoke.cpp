/*
 * Checks that a ProtoBuffer built from raw bytes reports their count and gives back a byte
 * unchanged.
 */
#include "record/ProtoBuffer.h"

#include <QTest>

class TstSmoke : public QObject
{
    Q_OBJECT
private slots:
    void bufferKeepsBytes()
    {
        // The explicit length of 2 makes the buffer hold exactly these two bytes.
        ProtoBuffer b(QByteArray("\x01\x02", 2));
        QCOMPARE(b.size(), 2);
        QCOMPARE(b.at(1), quint8(2));
    }
};

QTEST_APPLESS_MAIN(TstSmoke)
#include "tst_smoke.moc"

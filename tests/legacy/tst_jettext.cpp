#include "legacy/jettext.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestJetText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jet4Text_data();
    void jet4Text();
    void jet3Text_data();
    void jet3Text();
    void unknownCodePageFallsBackToWindowsLatin();
    void dateTime_data();
    void dateTime();
};

void TestJetText::jet4Text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("UTF-16LE") << QByteArray("C\0a\0f\0\xe9\0", 8) << QStringLiteral("Caf\u00e9");
    QTest::newRow("compressed") << QByteArray("\xff\xfe"
                                              "Caf\xe9\r\n!",
        9) << QStringLiteral("Caf\u00e9\r\n!");
    QTest::newRow("compressed with an uncompressed run") << QByteArray("\xff\xfe"
                                                                       "a\0\x14\x20\x19\x20\0b",
        10) << QStringLiteral("a\u2014\u2019b");
    QTest::newRow("odd trailing byte dropped") << QByteArray("A\0B", 3) << QStringLiteral("A");
    QTest::newRow("uncompressed run cut in half") << QByteArray("\xff\xfe"
                                                                "a\0\x14",
        5) << QStringLiteral("a");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestJetText::jet4Text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(::jet4Text(bytes.constData(), bytes.size()), expected);
}

void TestJetText::jet3Text_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Western") << 1252 << QByteArray("caf\xe9 \x93quoted\x94 \x80")
                             << QStringLiteral("caf\u00e9 \u201cquoted\u201d \u20ac");
    QTest::newRow("Cyrillic") << 1251 << QByteArray("\xcc\xe8\xf0") << QStringLiteral("\u041c\u0438\u0440");
    QTest::newRow("Central European") << 1250 << QByteArray("\x8a\x9e") << QStringLiteral("\u0160\u017e");
    QTest::newRow("Greek") << 1253 << QByteArray("\xc1\xe2") << QStringLiteral("\u0391\u03b2");
    QTest::newRow("Japanese double-byte") << 932 << QByteArray("\x93\xfa\x96\x7b") << QStringLiteral("\u65e5\u672c");
    QTest::newRow("bytes Windows-1252 leaves undefined") << 1252
                                                         << QByteArray("a\x81\x8d\x8f\x90\x9d"
                                                                       "b")
                                                         << QStringLiteral("a\u0081\u008d\u008f\u0090\u009db");
    QTest::newRow("byte Windows-1251 leaves undefined") << 1251 << QByteArray("\x98") << QStringLiteral("\u0098");
    QTest::newRow("undefined byte above the control range") << 1253 << QByteArray("a\xaa") << QStringLiteral("a\ufffd");
    QTest::newRow("Vietnamese") << 1258 << QByteArray("Vi\xea\xf2t") << QStringLiteral("Vi\u1ec7t");
    QTest::newRow("lead byte cut off") << 932 << QByteArray("a\x93") << QStringLiteral("a\ufffd");
}

void TestJetText::jet3Text()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const Jet3Codec codec(codePage);
    QCOMPARE(codec.name(), QStringLiteral("CP%1").arg(codePage));
    QCOMPARE(codec.decode(bytes.constData(), bytes.size()), expected);
}

void TestJetText::unknownCodePageFallsBackToWindowsLatin()
{
    for (const int codePage : {0, 12345}) {
        const Jet3Codec codec(codePage);
        QCOMPARE(codec.name(), QStringLiteral("CP1252"));
        QCOMPARE(codec.decode("\xe9", 1), QStringLiteral("\u00e9"));
    }
}

void TestJetText::dateTime_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day zero") << 0.0 << QStringLiteral("1899-12-30 00:00:00");
    QTest::newRow("noon of day one") << 1.5 << QStringLiteral("1899-12-31 12:00:00");
    QTest::newRow("before day zero the fraction still counts forward")
        << -1.25 << QStringLiteral("1899-12-29 06:00:00");
    QTest::newRow("a fixture's date") << 35373.586805555555 << QStringLiteral("1996-11-04 14:05:00");
    QTest::newRow("rounds up into the next day") << 36525.9999999999 << QStringLiteral("2000-01-01 00:00:00");
    QTest::newRow("first day Jet allows") << -657434.0 << QStringLiteral("0100-01-01 00:00:00");
    QTest::newRow("last second Jet allows") << 2958465.0 + 86399.0 / 86400.0 << QStringLiteral("9999-12-31 23:59:59");
    QTest::newRow("beyond 9999") << 2958466.0 << QString();
    QTest::newRow("before 100") << -657435.0 << QString();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QString();
}

void TestJetText::dateTime()
{
    QFETCH(double, days);
    QFETCH(QString, expected);
    QCOMPARE(jetDateTimeText(days), expected);
}

QTEST_GUILESS_MAIN(TestJetText)
#include "tst_jettext.moc"

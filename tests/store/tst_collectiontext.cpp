#include "store/engine.h"
#include "support/testcollection.h"

#include <QTemporaryDir>
#include <QTest>

// How text compares and matches on a collection made from the shared schema.
class TestCollectionText : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    EngineDatabase m_db;

    qint64 count(const QString &jet)
    {
        EngineStatement statement = m_db.prepareJet(jet);
        if (!statement.step())
            return -1;
        return statement.int64(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestCollection c;
        for (const char *title : {"\u212Aelvin scale", "Kelvin", "Mass", "Ma\u017Fs", "Grace"})
            c.addIllustration({{"Title", QString::fromUtf8(title)}});
        c.addIllustration({{"Title", "Long"}, {"Illustration", QString(60000, QLatin1Char('a'))}});
        m_path = c.write(m_dir);
        m_db.open(m_path);
    }

    // SQLite's LIKE serves the patterns it can say exactly, the engine's matcher the others; both give the
    // same answer.
    void likePathsAgree_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("expected");
        QTest::newRow("k, plain") << "kelvin*" << 2;
        QTest::newRow("k, with a digit class") << "kelvin*[!#]" << 1;
        QTest::newRow("s, plain") << "ma*s" << 2;
        QTest::newRow("s, with a list") << "ma[sx]*s" << 2;
        QTest::newRow("s, negated list") << "ma[!s]*" << 0;
        QTest::newRow("no k or s") << "*RAC*" << 1;
        QTest::newRow("pattern above SQLite's limit") << QString(60000, QLatin1Char('A')) << 1;
        QTest::newRow("long pattern, no match") << QLatin1Char('*') + QString(60000, QLatin1Char('b')) << 0;
    }

    void likePathsAgree()
    {
        QFETCH(QString, pattern);
        QFETCH(int, expected);
        // Only one record has a body; Not Like counts what has a value and does not match.
        const bool onBody = pattern.size() > 1000;
        const QString column = onBody ? QStringLiteral("[Illustration]") : QStringLiteral("[Title]");
        QCOMPARE(
            count(QStringLiteral("SELECT Count(*) FROM [Illustrations] WHERE %1 Like \"%2\"").arg(column, pattern)),
            qint64(expected));
        QCOMPARE(
            count(QStringLiteral("SELECT Count(*) FROM [Illustrations] WHERE %1 Not Like \"%2\"").arg(column, pattern)),
            qint64((onBody ? 1 : 6) - expected));
    }
};

QTEST_GUILESS_MAIN(TestCollectionText)
#include "tst_collectiontext.moc"

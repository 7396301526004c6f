// Runs on files only: the duplicate index is kept in the file, which a server collection does not have.
#include "store/duplicateindex.h"
#include "store/engine.h"
#include "support/testcollection.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A story of its own: sentences of words drawn from a list that every story shares, as real illustrations
// share their words.
QString story(quint32 seed, int sentences = 12)
{
    static const QStringList vocabulary = u"the a man woman child church God grace hope farmer field rain "
                                          "wheat road king servant father son light dark sea storm boat night "
                                          "morning bread water fire house door window letter friend enemy "
                                          "gave took walked ran spoke heard saw prayed waited forgave returned "
                                          "old young poor rich quiet loud small great"_s.split(u' ');
    QRandomGenerator random(seed);
    QStringList text;
    for (int s = 0; s < sentences; ++s) {
        QStringList words;
        const int length = 8 + int(random.bounded(8));
        for (int w = 0; w < length; ++w)
            words.append(vocabulary[int(random.bounded(qsizetype(vocabulary.size())))]);
        words[0][0] = words[0][0].toUpper();
        text.append(words.join(u' ') + u'.');
    }
    return text.join(u' ');
}

QString withSentenceChanged(const QString &text)
{
    QStringList sentences = text.split(u". "_s);
    sentences[sentences.size() / 2] = u"Nobody in the village had ever seen such a thing before that day"_s;
    return sentences.join(u". "_s);
}

struct Record
{
    QString title;
    QString body;
};

} // namespace

Q_DECLARE_METATYPE(Record)

class TestDuplicateIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void words_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("case, punctuation and blanks set aside")
            << u"  The LAMB, led\tquietly...\n(away)!"_s
            << QStringList {u"the"_s, u"lamb"_s, u"led"_s, u"quietly"_s, u"away"_s};
        QTest::newRow("rich text: formatting and its tables set aside")
            << u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0 The {\\b lamb}\\par "
               u"led \\'e9t\\'e9 \\u8364? away}"_s
            << QStringList {u"the"_s, u"lamb"_s, u"led"_s, u"\u00e9t\u00e9"_s, u"away"_s};
        QTest::newRow("no words") << u" ... "_s << QStringList {};
    }

    void words()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, words);
        QCOMPARE(DuplicateIndex::bodyWords(body), words);
    }

    // Which records of a small collection come out as one group, by body and title.
    void groups_data()
    {
        QTest::addColumn<QList<Record>>("records");
        QTest::addColumn<QList<QList<qint64>>>("groups");
        QTest::addColumn<QList<bool>>("exact");
        const QString a = story(1);
        const QString b = story(2);
        QTest::newRow("an exact copy") << QList<Record> {{u"Lamb"_s, a}, {u"Other"_s, b}, {u"Lamb"_s, a}}
                                       << QList<QList<qint64>> {{1, 3}} << QList<bool> {true};
        QTest::newRow("copies that differ only in formatting")
            << QList<Record> {{u"Lamb"_s, a}, {u"LAMB"_s, u"{\\rtf1\\ansi {\\b "_s + a.toUpper() + u"}\\par}"_s},
                   {u"lamb."_s, a.simplified().replace(u", "_s, u" , "_s) + u"  "_s}}
            << QList<QList<qint64>> {{1, 2, 3}} << QList<bool> {true};
        QTest::newRow("one sentence changed") << QList<Record> {{u"Lamb"_s, a}, {u"Lamb"_s, withSentenceChanged(a)}}
                                              << QList<QList<qint64>> {{1, 2}} << QList<bool> {false};
        QTest::newRow("one the other with a paragraph added")
            << QList<Record> {{u"Lamb"_s, a}, {QString(), a + u"\n\n"_s + story(3, 3)}} << QList<QList<qint64>> {{1, 2}}
            << QList<bool> {false};
        QTest::newRow("same title, different stories")
            << QList<Record> {{u"Lamb"_s, a}, {u"Lamb"_s, b}, {u"Lamb"_s, story(4)}} << QList<QList<qint64>> {}
            << QList<bool> {};
        QTest::newRow("same body, different titles")
            << QList<Record> {{u"Lamb"_s, a}, {u"Sheep"_s, a}} << QList<QList<qint64>> {} << QList<bool> {};
        QTest::newRow("empty bodies are no copies")
            << QList<Record> {{u"Lamb"_s, QString()}, {u"Lamb"_s, u" "_s}} << QList<QList<qint64>> {} << QList<bool> {};
    }

    void groups()
    {
        QFETCH(QList<Record>, records);
        QFETCH(QList<QList<qint64>>, groups);
        QFETCH(QList<bool>, exact);
        TestCollection collection;
        for (const Record &r : records)
            collection.addIllustration(
                {{u"Title"_s, r.title.isEmpty() ? QVariant() : r.title}, {u"Illustration"_s, r.body}});
        QTemporaryDir dir;
        EngineDatabase db;
        db.open(collection.write(dir));
        DuplicateIndex::ensure(db);
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), records.size());
        QVERIFY(DuplicateIndex::update(db, RecordKind::Illustrations));
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 0);
        const QList<DuplicateIndex::Group> found = DuplicateIndex::findGroups(db, RecordKind::Illustrations);
        QList<QList<qint64>> keys;
        QList<bool> exactness;
        for (const DuplicateIndex::Group &g : found) {
            keys.append(g.keys);
            exactness.append(g.exact);
        }
        QCOMPARE(keys, groups);
        QCOMPARE(exactness, exact);
    }

    // Writes by any program go to the queue; the next update brings the signatures in step.
    void keptInStepWithTheRecords()
    {
        const QString a = story(1);
        TestCollection collection;
        collection.addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, a}})
            .addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, story(2)}});
        collection.addSermon({{u"Title"_s, u"Hope"_s}, {u"Sermon"_s, a}})
            .addSermon({{u"Title"_s, u"Hope"_s}, {u"Sermon"_s, a}});
        QTemporaryDir dir;
        EngineDatabase db;
        db.open(collection.write(dir));
        DuplicateIndex::ensure(db);
        auto groups = [&](RecordKind kind) {
            DuplicateIndex::update(db, kind);
            QList<QList<qint64>> keys;
            for (const DuplicateIndex::Group &g : DuplicateIndex::findGroups(db, kind))
                keys.append(g.keys);
            return keys;
        };
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>> {});
        QCOMPARE(groups(RecordKind::Sermons), QList<QList<qint64>>({{1, 2}}));

        db.executeNative(u"UPDATE Illustrations SET Illustration = '%1' WHERE Number = 2"_s.arg(a));
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 1);
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>>({{1, 2}}));
        db.executeNative(u"INSERT INTO Illustrations (Number, Title, Illustration) VALUES (7, 'Lamb', '%1')"_s.arg(a));
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>>({{1, 2, 7}}));
        db.executeNative(u"DELETE FROM Illustrations WHERE Number = 1"_s);
        db.executeNative(u"UPDATE Illustrations SET Title = 'Sheep' WHERE Number = 2"_s);
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>> {});
        QCOMPARE(groups(RecordKind::Sermons), QList<QList<qint64>>({{1, 2}}));
        EngineStatement left = db.prepare(u"SELECT count(*) FROM nuvdup_Illustrations_buckets"_s);
        left.step();
        QCOMPARE(left.int64(0), 2 * 12);
        QVERIFY(!db.tableNames().contains(u"nuvdup_Illustrations"_s, Qt::CaseInsensitive));
    }
};

QTEST_MAIN(TestDuplicateIndex)
#include "tst_duplicateindex.moc"

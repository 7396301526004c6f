#include "scripture/booknames.h"
#include "scripture/references.h"
#include "search/browselist.h"
#include "search/passagesearch.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPassageSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The browse list's 66 names and abbreviations read as the same book, the one of that name.
    void browseListBooks()
    {
        const QStringList names = BrowseList::bookNames();
        const QStringList abbreviations = BrowseList::bookAbbreviations();
        QCOMPARE(names.size(), Scripture::bookCount);
        QSet<int> books;
        for (int i = 0; i < names.size(); ++i) {
            const Scripture::PassageReading byName = Scripture::readPassage(names[i]);
            const Scripture::PassageReading byAbbreviation = Scripture::readPassage(abbreviations[i]);
            QVERIFY2(byName.isRead() && byAbbreviation.isRead(), qPrintable(names[i]));
            const int book = byName.ranges.front().first.book;
            QCOMPARE(byAbbreviation.ranges.front().first.book, book);
            QCOMPARE(Scripture::bookName(book), names[i]);
            books.insert(book);
        }
        QCOMPARE(books.size(), Scripture::bookCount);
    }

    // A sermon's structured main text, with any of its columns empty (0).
    void structured_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QString>("range");
        QTest::newRow("verses") << QList<int> {42, 15, 11, 15, 32} << "42.15.11-42.15.32";
        QTest::newRow("across chapters") << QList<int> {42, 14, 25, 15, 10} << "42.14.25-42.15.10";
        QTest::newRow("chapter") << QList<int> {42, 15, 0, 0, 0} << "42.15.1-42.15.32";
        QTest::newRow("chapters") << QList<int> {1, 1, 0, 3, 0} << "1.1.1-1.3.24";
        QTest::newRow("one verse") << QList<int> {43, 3, 16, 0, 0} << "43.3.16-43.3.16";
        QTest::newRow("book") << QList<int> {45, 0, 0, 0, 0} << "45.1.1-45.16.27";
        QTest::newRow("no book") << QList<int> {0, 3, 16, 3, 16} << "";
        QTest::newRow("book out of range") << QList<int> {67, 1, 1, 1, 1} << "";
        QTest::newRow("chapter out of range") << QList<int> {43, 22, 1, 22, 5} << "";
        QTest::newRow("verse out of range") << QList<int> {43, 3, 16, 3, 40} << "";
        QTest::newRow("backwards") << QList<int> {43, 3, 18, 3, 16} << "";
    }

    void structured()
    {
        QFETCH(QList<int>, columns);
        QFETCH(QString, range);
        PassageIndex::RecordPassages record;
        record.structured = true;
        record.book = columns[0];
        record.beginChapter = columns[1];
        record.beginVerse = columns[2];
        record.endChapter = columns[3];
        record.endVerse = columns[4];
        const std::optional<Scripture::VerseRange> read = PassageSearch::structuredRange(record);
        QCOMPARE(read ? Scripture::formatRanges({*read}) : QString(), range);
    }

    void recordSpans()
    {
        PassageIndex::RecordPassages record;
        record.texts = {u"John 3:16"_s, u"Mark my words; Gen 1:1"_s};
        // The body is running text, plain or RTF: only a capitalised book with its chapter counts.
        record.body = u"{\\rtf1 He said: mark my words, and read\\par Lk 15:20 to them.}"_s;
        record.structured = true;
        record.book = 66;
        record.beginChapter = 22;
        record.beginVerse = 21;
        const std::vector<PassageIndex::Span> spans = PassageSearch::recordSpans(record);
        const int john316 = Scripture::verseOrdinal({43, 3, 16});
        const int luke1520 = Scripture::verseOrdinal({42, 15, 20});
        QCOMPARE(spans,
            (std::vector<PassageIndex::Span> {{john316, john316}, {1, 1}, {luke1520, luke1520}, {31102, 31102}}));
    }

    void message()
    {
        const QString message = PassageSearch::notUnderstoodMessage(u"Rom 88"_s);
        QVERIFY(message.contains(u"\"Rom 88\""_s));
        for (const QString &form : Scripture::acceptedForms()) {
            QVERIFY(message.contains(form));
            QVERIFY2(Scripture::readPassage(form).isRead(), qPrintable(form));
        }
    }
};

QTEST_APPLESS_MAIN(TestPassageSearch)
#include "tst_passagesearch.moc"

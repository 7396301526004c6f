// Runs on files only: it is about the file and its own index.
#include "store/engine.h"
#include "store/jetsql.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "store/textindex.h"
#include "support/testcollection.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// What the program writes through its datasets reaches the text index in the same statement: a search read
// through the index finds the new text and not the old.
class TestTextIndexSearch : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    TDaoDatabase m_db;
    TDaoTable m_search;
    TDaoTable m_records;
    QStringList m_disagreements;

    // The titles of the illustrations whose body holds `text`, read as a search reads them.
    QStringList titlesWithBody(const QString &text)
    {
        m_search.Close();
        m_search.SQL().Clear();
        m_search.SQL().Add(u"SELECT * FROM [Illustrations] WHERE [Illustration] Like \"*%1*\""_s.arg(text));
        m_search.Open();
        QStringList titles;
        for (m_search.First(); !m_search.Eof(); m_search.Next())
            titles << m_search.FieldByName(u"Title"_s).AsString();
        m_search.Close();
        titles.sort();
        // The index alone, without the Like, offers the same rows here: it holds the new text, not the old.
        const std::optional<QString> candidates = TextIndex::likeCandidates(m_db.engineDatabase(),
            RecordKind::Illustrations, u"Illustration"_s, JetLikePattern(u"*"_s + text + u"*"_s));
        QStringList offered;
        if (candidates) {
            EngineStatement read
                = m_db.engineDatabase().prepare(u"SELECT Title FROM Illustrations WHERE "_s + *candidates);
            while (read.step())
                offered << read.text(0);
        }
        offered.sort();
        if (!candidates || offered != titles)
            m_disagreements << text;
        return titles;
    }

    // A statement as the program's bulk work runs it, through a dataset.
    void execute(const QString &jet)
    {
        TDaoTable statement;
        statement.setDatabase(&m_db);
        statement.SQL().Add(jet);
        statement.ExecuteSQL();
    }

    void openRecords()
    {
        m_records.Close();
        m_records.F_Set_TableName(u"Illustrations"_s);
        m_records.Open();
    }

    bool locate(const QString &title)
    {
        for (m_records.First(); !m_records.Eof(); m_records.Next()) {
            if (m_records.FieldByName(u"Title"_s).AsString() == title)
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        TestCollection c;
        c.addIllustration({{u"Title"_s, u"Harbour"_s}, {u"Illustration"_s, u"A lighthouse keeper at the harbour"_s}});
        c.addIllustration({{u"Title"_s, u"Field"_s}, {u"Illustration"_s, u"The sower went out to sow"_s}});
        c.addIllustration({{u"Title"_s, u"Bread"_s}, {u"Illustration"_s, u"{\\rtf1 Daily \\b bread\\b0 }"_s}});
        const QString path = c.write(m_dir, QString::fromLatin1(QTest::currentTestFunction()) + u".mdb"_s);
        m_db.Close();
        m_db.F_Set_Database(path);
        m_db.Open();
        QVERIFY(TextIndex::build(m_db.engineDatabase()));
        m_search.setDatabase(&m_db);
        m_records.setDatabase(&m_db);
        QCOMPARE(titlesWithBody(u"lighthouse"_s), QStringList {u"Harbour"_s});
    }

    void cleanup()
    {
        m_search.Close();
        m_records.Close();
        // Every write kept the index as this program makes it.
        QVERIFY(TextIndex::isWhole(m_db.engineDatabase(), RecordKind::Illustrations));
        QVERIFY2(m_disagreements.isEmpty(), qPrintable(m_disagreements.join(u", "_s)));
        m_disagreements.clear();
    }

    void editedBodyIsFoundByItsNewText()
    {
        openRecords();
        QVERIFY(locate(u"Harbour"_s));
        m_records.Edit();
        m_records.SetFieldValue(u"Illustration"_s, u"A fisherman mending nets"_s);
        m_records.Post();
        QCOMPARE(titlesWithBody(u"fisherman"_s), QStringList {u"Harbour"_s});
        QCOMPARE(titlesWithBody(u"lighthouse"_s), QStringList());
        // A change of the title alone leaves the body's entry as it was.
        m_records.Edit();
        m_records.SetFieldValue(u"Title"_s, u"Nets"_s);
        m_records.Post();
        QCOMPARE(titlesWithBody(u"fisherman"_s), QStringList {u"Nets"_s});
    }

    void addedRecordIsFound()
    {
        openRecords();
        m_records.Append();
        m_records.SetFieldValue(u"Title"_s, u"Lamp"_s);
        m_records.SetFieldValue(u"Illustration"_s, u"A lamp on a stand, not under a bowl"_s);
        m_records.Post();
        QCOMPARE(titlesWithBody(u"under a bowl"_s), QStringList {u"Lamp"_s});
    }

    void deletedRecordIsNoLongerFound()
    {
        openRecords();
        QVERIFY(locate(u"Field"_s));
        m_records.Delete();
        QCOMPARE(titlesWithBody(u"sower"_s), QStringList());
        QCOMPARE(titlesWithBody(u"bread"_s), QStringList {u"Bread"_s});
    }

    void emptiedTableFindsNothing()
    {
        openRecords();
        m_records.EmptyTable();
        QCOMPARE(titlesWithBody(u"bread"_s), QStringList());
        QCOMPARE(titlesWithBody(u"lighthouse"_s), QStringList());
        openRecords();
        m_records.Append();
        m_records.SetFieldValue(u"Title"_s, u"Again"_s);
        m_records.SetFieldValue(u"Illustration"_s, u"A lighthouse again"_s);
        m_records.Post();
        QCOMPARE(titlesWithBody(u"lighthouse"_s), QStringList {u"Again"_s});
    }

    void statementsThroughTheDatabaseKeepTheIndex()
    {
        execute(u"UPDATE [Illustrations] SET [Illustration] = \"Salt and light\" WHERE [Title] = \"Bread\""_s);
        QCOMPARE(titlesWithBody(u"salt and"_s), QStringList {u"Bread"_s});
        QCOMPARE(titlesWithBody(u"daily"_s), QStringList());
        execute(u"DELETE FROM [Illustrations] WHERE [Title] = \"Bread\""_s);
        QCOMPARE(titlesWithBody(u"salt and"_s), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestTextIndexSearch)
#include "tst_textindexsearch.moc"

#include "importfixture.h"

#include "maint/importcommands.h"
#include "maint/tdialogimport.h"
#include "maint/topics.h"
#include "store/errors.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class TestTopics : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    QString collectionWithTopics(const QVariantList &topics)
    {
        TestCollection collection;
        for (const QVariant &text : topics)
            collection.addIllustration(
                {{QStringLiteral("Title"), QStringLiteral("t")}, {QStringLiteral("Topics"), text}});
        return collection.write(m_dir, QStringLiteral("c%1.mdb").arg(++m_files));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void namesToAdd_data()
    {
        QTest::addColumn<QString>("topics");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("quoted, blank-only and plain pieces")
            << u"Love, \"Faith\",   , Grace"_s << QStringList {u"Love"_s, u"Faith"_s, u"Grace"_s};
        QTest::newRow("dash, quote, Love, quote") << u"-\"Love\""_s << QStringList {u"Love"_s};
        QTest::newRow("dash, blank, Love") << u"- Love"_s << QStringList {u"Love"_s};
        QTest::newRow("a single dash stays a name") << u"-"_s << QStringList {u"-"_s};
        QTest::newRow("the leading loop is bounded") << u"----ab"_s << QStringList {u"-ab"_s};
        QTest::newRow("three dashes go before five characters") << u"---Peace"_s << QStringList {u"Peace"_s};
        QTest::newRow("empty pieces around commas") << u",,Love,,Hope,"_s << QStringList {u"Love"_s, u"Hope"_s};
        QTest::newRow("control characters trimmed") << u"\tHope\r\n, \x01Joy"_s << QStringList {u"Hope"_s, u"Joy"_s};
        QTest::newRow("two quotes leave nothing") << u"\"\""_s << QStringList {};
        QTest::newRow("inner dashes and quotes stay")
            << u"Self-control, Say \"no\""_s << QStringList {u"Self-control"_s, u"Say \"no"_s};
        QTest::newRow("only the last quote goes") << u"Love\"\""_s << QStringList {u"Love\""_s};
        QTest::newRow("letters beyond ASCII") << u" Ärger , Œuvre"_s << QStringList {u"Ärger"_s, u"Œuvre"_s};
        QTest::newRow("empty text") << u""_s << QStringList {};
    }

    void namesToAdd()
    {
        QFETCH(QString, topics);
        QFETCH(QStringList, names);
        QCOMPARE(topicNamesToAdd(topics), names);
    }

    void namesToDeleteAreTrimmedOnly()
    {
        QCOMPARE(
            topicNamesToDelete(QStringLiteral("  \"Love\" , -Faith,, \t")), QStringList({u"\"Love\""_s, u"-Faith"_s}));
    }

    void updateRegistersEachNameOnceWhateverItsCase()
    {
        const QString path = collectionWithTopics({QStringLiteral("Love, Grace"), QStringLiteral("love"), QVariant(),
            QStringLiteral("- Grace, \"Hope\""), QStringLiteral("HOPE"), u"Ärger, ärger"_s});
        EngineDatabase db;
        db.open(path);
        // The engine compares every letter without regard to case, not only A to Z.
        QCOMPARE(updateTopicsTable(db), 4);
        QCOMPARE(topicNames(path), QStringList({u"Ärger"_s, u"Grace"_s, u"Hope"_s, u"Love"_s}));
        QCOMPARE(updateTopicsTable(db), 0);
        QCOMPARE(topicNames(path), QStringList({u"Ärger"_s, u"Grace"_s, u"Hope"_s, u"Love"_s}));
    }

    void updateKeepsNamesAlreadyThere()
    {
        TestCollection collection;
        collection.addTopic(QStringLiteral("LOVE")).addTopic(QStringLiteral("Unused"));
        collection.addIllustration({{QStringLiteral("Topics"), QStringLiteral("Love, Joy")}});
        const QString path = collection.write(m_dir, QStringLiteral("kept.mdb"));
        EngineDatabase db;
        db.open(path);
        QCOMPARE(updateTopicsTable(db), 1);
        QCOMPARE(topicNames(path), QStringList({u"Joy"_s, u"LOVE"_s, u"Unused"_s}));
    }

    void deleteRemovesEveryCaseOfAName()
    {
        TestCollection collection;
        collection.addTopic(QStringLiteral("Love")).addTopic(QStringLiteral("Grace"));
        const QString path = collection.write(m_dir, QStringLiteral("delete.mdb"));
        EngineDatabase db;
        db.open(path);
        TopicTable table(db);
        QCOMPARE(table.addTopics(QStringLiteral("Grace")), 0);
        table.deleteTopics(QStringLiteral(" love ,Grace"));
        QCOMPARE(topicNames(path), QStringList());
        // What was deleted is looked up again, not taken as still there.
        QCOMPARE(table.addTopics(QStringLiteral("Grace")), 1);
    }

    void updateWithoutATopicsTableChangesNothing()
    {
        const QString path = collectionWithTopics({QStringLiteral("Love")});
        EngineDatabase db;
        db.open(path);
        db.deleteTable(QStringLiteral("tblIllTopics"));
        QVERIFY_THROWS_EXCEPTION(EEngineError, updateTopicsTable(db));
        QVERIFY(!db.inTransaction());
    }

    void updateCommandAsksAndReports_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }

    void updateCommandAsksAndReports()
    {
        QFETCH(bool, yes);
        const QString path = collectionWithTopics({QStringLiteral("Love, Grace")});
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        CollectionResults results(db);
        TDialogImport dialog(db, results);
        ScriptedPrompts scripted;
        const PromptsScope scope(scripted);
        yes ? scripted.answerYes() : scripted.answerNo();
        MMTUpdateTopicsTableClick(dialog);
        QStringList expected {u"Warning: This may take a while to complete!\nDo you wish to continue ?"_s};
        if (yes)
            expected << u"Topics Table has been updated successfully."_s;
        QCOMPARE(scripted.texts(), expected);
        QCOMPARE(scripted.records().at(0).icon, MessageIcon::Warning);
        QCOMPARE(topicNames(path), yes ? QStringList({u"Grace"_s, u"Love"_s}) : QStringList());
        QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
    }

    void emptyCommandAsksAndReports_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }

    void emptyCommandAsksAndReports()
    {
        QFETCH(bool, yes);
        TestCollection collection;
        collection.addTopic(QStringLiteral("Love")).addTopic(QStringLiteral("Grace"));
        const QString path = collection.write(m_dir, QStringLiteral("empty%1.mdb").arg(yes));
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        TDaoTable query;
        query.setDatabase(&db);
        ScriptedPrompts scripted;
        const PromptsScope scope(scripted);
        yes ? scripted.answerYes() : scripted.answerNo();
        MMTEmptyTopicsTableClick(query);
        QStringList expected {
            u"Warning: This will empty all records from the Illustration topics table!\nIt is "_s
            u"recommend that you backup your database before proceeding.\nDo you wish to continue ?"_s};
        if (yes)
            expected << u"Topics Table has been emptied successfully."_s;
        QCOMPARE(scripted.texts(), expected);
        QCOMPARE(scripted.records().first().questionDefault, QuestionDefault::No);
        QCOMPARE(topicNames(path), yes ? QStringList() : QStringList({u"Grace"_s, u"Love"_s}));
        QVERIFY(!query.Active());
        QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
    }
};

NUV_TEST_MAIN(TestTopics)
#include "tst_topics.moc"

#include "store/engine.h"
#include "store/errors.h"
#include "store/tdaotable.h"
#include "support/databaseerror.h"
#include "support/testcollection.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using Action = std::function<void(TDaoTable &)>;
Q_DECLARE_METATYPE(Action)

namespace {

// Five illustrations; Number 1..5 in this order. Titles differ in letter case so that sorting shows
// that text compares without regard to case.
const QStringList titles {"Cherry", "apple", "Banana", "date", "Elder"};
const QList<int> ratings {5, 1, 4, 2, 3};

struct Fixture
{
    Fixture()
    {
        TestCollection collection;
        for (int i = 0; i < titles.size(); ++i) {
            collection.addIllustration({{"Title", titles.at(i)}, {"Author", QStringLiteral("Author %1").arg(i + 1)},
                {"Rating", ratings.at(i)}, {"Entered", QDateTime(QDate(2024, 3, i + 1), QTime(10, 30, 0))},
                {"Illustration", QStringLiteral("Body %1").arg(i + 1)}});
        }
        collection.addSermon({{"Title", "A sermon"}, {"DatePreached", QDate(2023, 12, 24)}});
        path = collection.write(dir);
        db.F_Set_Database(path);
        db.Open();
        table.setObjectName(QStringLiteral("TableIllustrations"));
        table.setDatabase(&db);
    }

    void openSql(const QString &sql)
    {
        table.Close();
        table.SQL().Clear();
        table.SQL().Add(sql);
        table.Open();
    }

    QStringList columnInFile(const QString &sql) const
    {
        QStringList values;
        for (const QVariantList &row : queryFile(path, sql))
            values.append(row.value(0).toString());
        return values;
    }

    // Every illustration's number and rating, and the count of sermons.
    QStringList rowsInFile() const
    {
        return columnInFile(QStringLiteral("SELECT Number || ':' || Rating FROM Illustrations ORDER BY Number"))
            + columnInFile(QStringLiteral("SELECT count(*) FROM Sermons"));
    }

    QStringList titlesInOrder()
    {
        QStringList values;
        for (table.First(); !table.Eof(); table.Next())
            values.append(table.FieldByName(QStringLiteral("Title")).AsString());
        return values;
    }

    QTemporaryDir dir;
    QString path;
    TDaoDatabase db;
    TDaoTable table;
};

// Records the dataset's events by name.
struct EventLog
{
    explicit EventLog(TDaoTable &table)
    {
        table.AfterScroll = [this](TDaoTable &) { names.append(QStringLiteral("AfterScroll")); };
        table.AfterEdit = [this](TDaoTable &) { names.append(QStringLiteral("AfterEdit")); };
        table.BeforePost = [this](TDaoTable &) { names.append(QStringLiteral("BeforePost")); };
        table.AfterPost = [this](TDaoTable &) { names.append(QStringLiteral("AfterPost")); };
        table.AfterCancel = [this](TDaoTable &) { names.append(QStringLiteral("AfterCancel")); };
    }
    QStringList names;
};

} // namespace

class TestTDaoTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void openRefusals_data();
    void openRefusals();
    void sourceRules();
    void parametersReachTheStatement();
    void recordCountAndCursor();
    void sortAndSortText_data();
    void sortAndSortText();
    void sortOnClosedDatasetDoesNothing();
    void postWritesOnlyChangedFields();
    void writeConflict_data();
    void writeConflict();
    void recordDeletedByAnotherStatement_data();
    void recordDeletedByAnotherStatement();
    void appendAddsKeyAtTheEnd();
    void appendsSettingOtherFieldsWriteOnlyTheirOwn();
    void deleteCursorRules();
    void bookmarks();
    void eventOrder_data();
    void eventOrder();
    void beforePostAborts();
    void engineErrorsLeaveDatasetAsItWas();
    void emptyTable();
    void executeSql();
    void rolledBackWritesAreNotShown();
    void actionStatementsAreNotOpened_data();
    void actionStatementsAreNotOpened();
    void statementsReadWholeAreReadOnly();
    void pagesBeyondTheCache();
    void unorderedResultsComeInKeyOrder_data();
    void unorderedResultsComeInKeyOrder();
    void fieldKindsAndText();
    void blobStreamReadsBody();
    void closingConnectionClosesDataset();
};

void TestTDaoTable::openRefusals_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("no connection") << 0 << "TDaoTable.OpenDaoRecordset: Missing Database Property";
    QTest::newRow("connection closed") << 1 << "TDaoTable.OpenDaoRecordset: Database is NOT connected";
    QTest::newRow("neither table nor statement")
        << 2 << "TDaoTable.OpenDaoRecordset: Missing TableName or QueryDefName, or SQL is empty!";
}

void TestTDaoTable::openRefusals()
{
    QFETCH(int, setup);
    Fixture f;
    TDaoTable table;
    if (setup >= 1)
        table.setDatabase(&f.db);
    if (setup == 1)
        f.db.Close();
    if (setup != 2)
        table.F_Set_TableName(QStringLiteral("Illustrations"));
    QTEST(errorOf([&] { table.Open(); }), "message");
    QVERIFY(!table.Active());
}

void TestTDaoTable::sourceRules()
{
    Fixture f;
    TDaoTable &t = f.table;

    // Editing the lines in place changes nothing else, and the statement wins over the table name.
    t.F_Set_TableName(QStringLiteral("Sermons"));
    t.SQL().Clear();
    t.SQL().Add(QStringLiteral("SELECT * FROM [Illustrations] WHERE [Rating] > :minimum"));
    QCOMPARE(t.TableName(), QStringLiteral("Sermons"));
    QCOMPARE(t.Params().names(), QStringList {"minimum"});
    t.Params().ParamByName(QStringLiteral("minimum")).setAsInteger(3);
    t.Open();
    QCOMPARE(t.RecordCount(), 2);
    QVERIFY(t.FieldDefs().contains(QStringLiteral("Illustration")));

    // A table name is refused while open and kept as it was.
    QCOMPARE(errorOf([&] { t.F_Set_TableName(QStringLiteral("Illustrations")); }),
        QStringLiteral("TDaoTable.F_Set_TableName: Cannot set TableName while Table is active!"));
    QCOMPARE(t.TableName(), QStringLiteral("Sermons"));
    t.Close();

    // A non-empty table name clears the statement, its parameters, the sort and the field definitions.
    t.setSortedBy({QStringLiteral("[Title]")});
    t.F_Set_TableName(QStringLiteral("Sermons"));
    QCOMPARE(t.SQL().Count(), 0);
    QCOMPARE(t.Params().Count(), 0);
    QVERIFY(t.SortedBy().isEmpty());
    QVERIFY(t.FieldDefs().isEmpty());
    t.Open();
    QCOMPARE(t.RecordCount(), 1);
    QVERIFY(t.FieldDefs().contains(QStringLiteral("SermAuto")));
    t.Close();

    // Assigning a whole list clears the table name and the field definitions.
    t.setSQL({QStringLiteral("SELECT [Title]"), QStringLiteral("FROM [Illustrations]")});
    QVERIFY(t.TableName().isEmpty());
    QVERIFY(t.FieldDefs().isEmpty());
    t.Open();
    QCOMPARE(t.FieldDefs(), QStringList {"Title"});
    QCOMPARE(t.RecordCount(), 5);
}

void TestTDaoTable::parametersReachTheStatement()
{
    Fixture f;
    f.db.engineDatabase().execute(QStringLiteral("UPDATE Illustrations SET Title = 'say \"hi\"' WHERE Number = 4"));
    TDaoTable &t = f.table;
    t.SQL().Clear();
    t.SQL().Add(
        QStringLiteral("SELECT * FROM [Illustrations] WHERE [Title] = :searchText1 OR [Number] = :searchText10"));
    t.Params().ParamByName(QStringLiteral("searchText1")).setAsString(QStringLiteral("say \"hi\""));
    t.Params().ParamByName(QStringLiteral("searchText10")).setAsInteger(2);
    QCOMPARE(t.composedStatement(),
        QStringLiteral("SELECT * FROM [Illustrations] WHERE [Title] = \"say \"\"hi\"\"\" OR [Number] = 2"));
    t.Open();
    QCOMPARE(f.titlesInOrder(), (QStringList {"apple", "say \"hi\""}));

    // Without parameter checking the text goes to the engine as written.
    t.Close();
    t.setParamCheck(false);
    QCOMPARE(t.Params().Count(), 0);
    QVERIFY(t.composedStatement().contains(QStringLiteral(":searchText1")));
}

void TestTDaoTable::recordCountAndCursor()
{
    Fixture f;
    TDaoTable &t = f.table;
    QCOMPARE(t.RecordCount(), 0);
    QVERIFY(t.IsEmpty());

    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.Open();
    QCOMPARE(t.State(), TDataSetState::dsBrowse);
    QCOMPARE(t.RecordCount(), 5);
    QVERIFY(t.Bof());
    QVERIFY(!t.Eof());
    QCOMPARE(t.FieldByName(QStringLiteral("Number")).AsInteger(), 1);

    // Counting does not move the cursor.
    t.Next();
    t.Next();
    QCOMPARE(t.RecordCount(), 5);
    QCOMPARE(t.FieldByName(QStringLiteral("Number")).AsInteger(), 3);

    // Eof only after a move past the last record (or Last); Prior from there leaves it.
    t.Last();
    QVERIFY(t.Eof());
    t.Prior();
    QVERIFY(!t.Eof());
    t.Next();
    QVERIFY(!t.Eof());
    QCOMPARE(t.currentRow(), 4);
    t.Next();
    QVERIFY(t.Eof());
    QCOMPARE(t.currentRow(), 4);

    f.openSql(QStringLiteral("SELECT * FROM [Illustrations] WHERE Number = -1"));
    QCOMPARE(t.RecordCount(), 0);
    QVERIFY(t.IsEmpty());
    QVERIFY(t.Bof() && t.Eof());
    QVERIFY(t.FieldByName(QStringLiteral("Title")).IsNull());
}

void TestTDaoTable::sortAndSortText_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("sortedBy");
    QTest::addColumn<QString>("sortText");
    QTest::addColumn<QStringList>("order");

    const QString all = QStringLiteral("SELECT * FROM [Illustrations]");
    QTest::newRow("ascending, without regard to case") << all << QStringList {"[Title] ASC"} << "[Title] ASC "
                                                       << QStringList {"apple", "Banana", "Cherry", "date", "Elder"};
    QTest::newRow("descending") << all << QStringList {"[Title] DESC"} << "[Title] DESC "
                                << QStringList {"Elder", "date", "Cherry", "Banana", "apple"};
    QTest::newRow("no direction: ascending")
        << all << QStringList {"[Title]"} << "[Title] " << QStringList {"apple", "Banana", "Cherry", "date", "Elder"};
    QTest::newRow("no sort: key order") << all << QStringList {} << ""
                                        << QStringList {"Cherry", "apple", "Banana", "date", "Elder"};
    QTest::newRow("statement's own order") << all + " ORDER BY [Rating]" << QStringList {} << ""
                                           << QStringList {"apple", "date", "Elder", "Banana", "Cherry"};
    QTest::newRow("the sort replaces the statement's order")
        << all + " ORDER BY [Rating]" << QStringList {"[Author] DESC"} << "[Author] DESC "
        << QStringList {"Elder", "date", "Banana", "apple", "Cherry"};
    QTest::newRow("two entries") << "SELECT [Title], [Rating] > 2 AS High FROM [Illustrations]"
                                 << QStringList {"[High] DESC", "[Title]"} << "[High] DESC, [Title] "
                                 << QStringList {"Banana", "Cherry", "Elder", "apple", "date"};
    // An order by an alias or a place in the list sorts by that column, text without regard to case.
    const QString titleAndRating = QStringLiteral("SELECT [Title], [Rating] AS R, [Title] AS T FROM [Illustrations]");
    QTest::newRow("order by an alias") << titleAndRating + " ORDER BY R" << QStringList {} << ""
                                       << QStringList {"apple", "date", "Elder", "Banana", "Cherry"};
    QTest::newRow("order by a text alias") << titleAndRating + " ORDER BY [T] DESC" << QStringList {} << ""
                                           << QStringList {"Elder", "date", "Cherry", "Banana", "apple"};
    QTest::newRow("order by places") << titleAndRating + " ORDER BY 3, 2 DESC" << QStringList {} << ""
                                     << QStringList {"apple", "Banana", "Cherry", "date", "Elder"};
    QTest::newRow("order by a place among all columns")
        << all + " ORDER BY 6" << QStringList {} << "" << QStringList {"apple", "Banana", "Cherry", "date", "Elder"};
    QTest::newRow("order by an alias without AS")
        << "SELECT [Title], [Rating] R FROM [Illustrations] ORDER BY R" << QStringList {} << ""
        << QStringList {"apple", "date", "Elder", "Banana", "Cherry"};
    QTest::newRow("alias without AS, the limit taken in the statement's order")
        << "SELECT [Title], [Rating] R FROM [Illustrations] ORDER BY R LIMIT 3" << QStringList {"[Title] DESC"}
        << "[Title] DESC " << QStringList {"Elder", "date", "apple"};
    QTest::newRow("a place, the limit taken in the statement's order")
        << titleAndRating + " ORDER BY 2 DESC LIMIT 3" << QStringList {"[Title]"} << "[Title] "
        << QStringList {"Banana", "Cherry", "Elder"};
    QTest::newRow("distinct by an alias")
        << "SELECT DISTINCT [Title], [Rating] AS R FROM [Illustrations] ORDER BY R" << QStringList {} << ""
        << QStringList {"apple", "date", "Elder", "Banana", "Cherry"};
    QTest::newRow("grouped by a place")
        << "SELECT [Title] AS T, max([Rating]) AS R, [Title] FROM [Illustrations] GROUP BY 1 ORDER BY 1 DESC"
        << QStringList {} << "" << QStringList {"Elder", "date", "Cherry", "Banana", "apple"};
    QTest::newRow("a statement read whole")
        << "SELECT DISTINCT [Title] FROM [Illustrations]" << QStringList {"[Title] DESC"} << "[Title] DESC "
        << QStringList {"Elder", "date", "Cherry", "Banana", "apple"};
}

void TestTDaoTable::sortAndSortText()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, sortedBy);
    QFETCH(QStringList, order);
    Fixture f;
    f.table.setSortedBy(sortedBy);
    f.openSql(sql);
    QTEST(f.table.SortedByText(), "sortText");
    QCOMPARE(f.titlesInOrder(), order);

    // Sort() applies a new sort to the open dataset and goes to the first record.
    f.table.setSortedBy({QStringLiteral("[Title] DESC")});
    f.table.Last();
    f.table.Sort();
    QCOMPARE(f.table.currentRow(), 0);
    QCOMPARE(f.table.SortedByText(), QStringLiteral("[Title] DESC "));
    QCOMPARE(f.table.FieldByName(QStringLiteral("Title")).AsString(), QStringLiteral("Elder"));
}

void TestTDaoTable::sortOnClosedDatasetDoesNothing()
{
    Fixture f;
    f.table.F_Set_TableName(QStringLiteral("Illustrations"));
    f.table.setSortedBy({QStringLiteral("[Title]")});
    f.table.Sort();
    QVERIFY(!f.table.Active());
    QVERIFY(f.table.SortedByText().isEmpty());
}

void TestTDaoTable::postWritesOnlyChangedFields()
{
    Fixture f;
    TDaoTable &t = f.table;
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.Open();
    t.Next();
    QCOMPARE(t.FieldByName(QStringLiteral("Author")).AsString(), QStringLiteral("Author 2"));
    t.Edit();
    QCOMPARE(t.State(), TDataSetState::dsEdit);
    t.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Apricot"));
    // Another statement changes a field that this edit did not touch.
    f.db.engineDatabase().execute(QStringLiteral("UPDATE Illustrations SET Author = 'Elsewhere' WHERE Number = 2"));
    t.Post();
    QCOMPARE(t.State(), TDataSetState::dsBrowse);
    QCOMPARE(f.columnInFile(QStringLiteral("SELECT Title || '/' || Author FROM Illustrations WHERE Number = 2")),
        QStringList {"Apricot/Elsewhere"});
    // The dataset reads the record again.
    QCOMPARE(t.FieldByName(QStringLiteral("Author")).AsString(), QStringLiteral("Elsewhere"));

    // Clearing a text field stores null.
    t.Edit();
    t.SetFieldValue(QStringLiteral("Author"), QString());
    t.Post();
    QCOMPARE(queryFile(f.path, QStringLiteral("SELECT Author IS NULL FROM Illustrations WHERE Number = 2"))
                 .value(0)
                 .value(0)
                 .toInt(),
        1);
}

void TestTDaoTable::appendsSettingOtherFieldsWriteOnlyTheirOwn()
{
    using namespace Qt::StringLiterals;
    Fixture f;
    TDaoTable &t = f.table;
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.Open();
    auto append = [&t](const QVariantMap &values) {
        t.Append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            t.SetFieldValue(it.key(), it.value());
        t.Post();
    };
    append({{u"Title"_s, u"one"_s}, {u"Rating"_s, 7}});
    append({{u"Title"_s, u"two"_s}});
    append({{u"Title"_s, u"three"_s}, {u"Rating"_s, 9}});
    // A post that fails (the rating is beyond its field's range) leaves the next one to succeed.
    t.Append();
    t.SetFieldValue(QStringLiteral("Title"), QStringLiteral("refused"));
    t.SetFieldValue(QStringLiteral("Rating"), qint64(1) << 40);
    QVERIFY_THROWS_EXCEPTION(EEngineError, t.Post());
    t.Cancel();
    append({});
    append({{u"Title"_s, u"five"_s}, {u"Rating"_s, QVariant()}});
    QCOMPARE(
        queryFile(f.path, QStringLiteral("SELECT Title, Rating FROM Illustrations WHERE Number > 5 ORDER BY Number")),
        (QList<QVariantList> {{u"one"_s, 7}, {u"two"_s, QVariant()}, {u"three"_s, 9}, {QVariant(), QVariant()},
            {u"five"_s, QVariant()}}));
}

void TestTDaoTable::writeConflict_data()
{
    QTest::addColumn<QString>("otherWrite");
    QTest::newRow("another value") << "UPDATE Illustrations SET Title = 'Quince' WHERE Number = 2";
    QTest::newRow("only the letter case") << "UPDATE Illustrations SET Title = 'APPLE' WHERE Number = 2";
    QTest::newRow("cleared") << "UPDATE Illustrations SET Title = NULL WHERE Number = 2";
}

void TestTDaoTable::writeConflict()
{
    QFETCH(QString, otherWrite);
    Fixture f;
    TDaoTable &t = f.table;
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.Open();
    t.Next();
    t.Edit();
    t.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Apricot"));
    f.db.engineDatabase().execute(otherWrite);
    const QString check = QStringLiteral("SELECT coalesce(Title, 'NULL') FROM Illustrations WHERE Number = 2");
    const QStringList written = f.columnInFile(check);

    // The other write stays; the edit stays open with its values.
    QVERIFY(errorOf([&] { t.Post(); }).startsWith(QStringLiteral("Write conflict: ")));
    QCOMPARE(f.columnInFile(check), written);
    QCOMPARE(t.State(), TDataSetState::dsEdit);
    QCOMPARE(t.FieldByName(QStringLiteral("Title")).AsString(), QStringLiteral("Apricot"));

    // Edited again from what is stored now, the record is written.
    t.Cancel();
    t.Edit();
    t.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Apricot"));
    t.Post();
    QCOMPARE(f.columnInFile(check), QStringList {"Apricot"});
}

void TestTDaoTable::recordDeletedByAnotherStatement_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("editing");
    QTest::newRow("post of an edit begun before") << Action([](TDaoTable &t) { t.Post(); }) << true;
    QTest::newRow("edit") << Action([](TDaoTable &t) { t.Edit(); }) << false;
    QTest::newRow("delete") << Action([](TDaoTable &t) { t.Delete(); }) << false;
    QTest::newRow("go to its bookmark") << Action([](TDaoTable &t) { t.GotoBookmark(TBookmark(2)); }) << false;
}

void TestTDaoTable::recordDeletedByAnotherStatement()
{
    QFETCH(Action, action);
    QFETCH(bool, editing);
    Fixture f;
    TDaoTable &t = f.table;
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.Open();
    if (editing) {
        t.Next();
        t.Edit();
        t.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Apricot"));
    } else if (!QByteArray(QTest::currentDataTag()).contains("bookmark")) {
        t.Next();
    }
    f.db.engineDatabase().execute(QStringLiteral("DELETE FROM Illustrations WHERE Number = 2"));
    const int row = t.currentRow();

    QCOMPARE(errorOf([&] { action(t); }), QStringLiteral("Record is deleted."));
    QCOMPARE(t.currentRow(), row);
    QCOMPARE(t.RecordCount(), 5);
    QCOMPARE(f.columnInFile(QStringLiteral("SELECT Number FROM Illustrations ORDER BY Number")),
        (QStringList {"1", "3", "4", "5"}));
}

void TestTDaoTable::appendAddsKeyAtTheEnd()
{
    Fixture f;
    TDaoTable &t = f.table;
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.setSortedBy({QStringLiteral("[Title]")});
    t.Open();
    t.Append();
    QCOMPARE(t.State(), TDataSetState::dsInsert);
    QCOMPARE(t.currentRow(), 5);
    QVERIFY(t.Bookmark().isNull());
    t.SetFieldValue(QStringLiteral("Title"), QStringLiteral("aardvark"));
    t.Post();
    QCOMPARE(t.RecordCount(), 6);
    QCOMPARE(t.currentRow(), 5);
    QCOMPARE(t.GetFieldValue(QStringLiteral("Number")).toInt(), 6);
    QCOMPARE(t.Bookmark(), TBookmark(6));
    QCOMPARE(f.titlesInOrder().last(), QStringLiteral("aardvark"));
    QCOMPARE(
        f.columnInFile(QStringLiteral("SELECT Author IS NULL FROM Illustrations WHERE Number = 6")), QStringList {"1"});

    // An insertion cancelled returns to the record that was current.
    t.First();
    t.Next();
    t.Append();
    t.Cancel();
    QCOMPARE(t.currentRow(), 1);
    QCOMPARE(t.RecordCount(), 6);
}

void TestTDaoTable::deleteCursorRules()
{
    Fixture f;
    TDaoTable &t = f.table;
    EventLog log(t);
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.Open();

    t.Next();
    t.Delete(); // Number 2: the next record becomes current
    QCOMPARE(t.RecordCount(), 4);
    QCOMPARE(t.GetFieldValue(QStringLiteral("Number")).toInt(), 3);
    QCOMPARE(log.names.last(), QStringLiteral("AfterScroll"));

    t.Last();
    t.Delete(); // Number 5, the last: the new last record becomes current
    QCOMPARE(t.GetFieldValue(QStringLiteral("Number")).toInt(), 4);
    QCOMPARE(t.currentRow(), 2);
    QVERIFY(!t.Eof());

    while (!t.IsEmpty())
        t.Delete();
    QVERIFY(t.Bof() && t.Eof());
    QCOMPARE(t.currentRow(), -1);
    QCOMPARE(f.columnInFile(QStringLiteral("SELECT count(*) FROM Illustrations")), QStringList {"0"});
    QCOMPARE(errorOf([&] { t.Delete(); }),
        QStringLiteral("TableIllustrations: Cannot perform this operation on an empty dataset"));
}

void TestTDaoTable::bookmarks()
{
    Fixture f;
    TDaoTable &t = f.table;
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    const QString closed = QStringLiteral("TDaoTable.InternalGotoBookmark: Cannot goto Bookmark - Table is not Active");
    QCOMPARE(errorOf([&] { t.GotoBookmark(TBookmark(1)); }), closed);

    t.Open();
    t.MoveBy(3);
    const TBookmark fourth = t.Bookmark();
    QCOMPARE(fourth, t.bookmarkAt(3));
    t.First();
    t.GotoBookmark(fourth);
    QCOMPARE(t.GetFieldValue(QStringLiteral("Title")).toString(), QStringLiteral("date"));

    QCOMPARE(errorOf([&] { t.GotoBookmark(TBookmark()); }), QStringLiteral("Invalid Bookmark!"));
    QCOMPARE(errorOf([&] { t.GotoBookmark(TBookmark(99)); }), QStringLiteral("Invalid Bookmark!"));
    QCOMPARE(t.GetFieldValue(QStringLiteral("Title")).toString(), QStringLiteral("date"));

    // Bookmarks are keys: they survive a re-sort and compare by key.
    const TBookmark first = t.bookmarkAt(0);
    t.setSortedBy({QStringLiteral("[Title]")});
    t.Sort();
    t.GotoBookmark(fourth);
    QCOMPARE(t.GetFieldValue(QStringLiteral("Title")).toString(), QStringLiteral("date"));
    QCOMPARE(t.CompareBookmarks(first, fourth), -1);
    QCOMPARE(t.CompareBookmarks(fourth, first), 1);
    QCOMPARE(t.CompareBookmarks(fourth, t.Bookmark()), 0);

    // A deleted record's bookmark no longer leads anywhere.
    t.Delete();
    QVERIFY(!t.BookmarkValid(fourth));
    QCOMPARE(errorOf([&] { t.GotoBookmark(fourth); }), QStringLiteral("Invalid Bookmark!"));

    t.Close();
    QCOMPARE(errorOf([&] { t.GotoBookmark(first); }), closed);
}

void TestTDaoTable::eventOrder_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("edit and post") << Action([](TDaoTable &t) {
        t.Edit();
        t.SetFieldValue(QStringLiteral("Title"), QStringLiteral("x"));
        t.Post();
    }) << QStringList {"AfterEdit", "BeforePost", "AfterPost"};
    QTest::newRow("a move while editing posts first") << Action([](TDaoTable &t) {
        t.Edit();
        t.SetFieldValue(QStringLiteral("Title"), QStringLiteral("x"));
        t.Next();
    }) << QStringList {"AfterEdit", "BeforePost", "AfterPost", "AfterScroll"};
    QTest::newRow("a move after an edit without changes cancels") << Action([](TDaoTable &t) {
        t.Edit();
        t.Next();
    }) << QStringList {"AfterEdit", "AfterCancel", "AfterScroll"};
    QTest::newRow("edit twice is one edit") << Action([](TDaoTable &t) {
        t.Edit();
        t.Edit();
    }) << QStringList {"AfterEdit"};
    QTest::newRow("append then cancel") << Action([](TDaoTable &t) {
        t.Append();
        t.Cancel();
    }) << QStringList {"AfterScroll", "AfterCancel"};
    QTest::newRow("cancel in browse state") << Action([](TDaoTable &t) { t.Cancel(); }) << QStringList {};
    QTest::newRow("next onto the last, past it, then nothing") << Action([](TDaoTable &t) {
        t.MoveBy(3);
        t.Next();
        t.Next();
        t.Next();
    }) << QStringList {"AfterScroll", "AfterScroll", "AfterScroll"};
    QTest::newRow("next after last does nothing") << Action([](TDaoTable &t) {
        t.Last();
        t.Next();
    }) << QStringList {"AfterScroll"};
    QTest::newRow("first, even when already there")
        << Action([](TDaoTable &t) { t.First(); }) << QStringList {"AfterScroll"};
    QTest::newRow("delete") << Action([](TDaoTable &t) { t.Delete(); }) << QStringList {"AfterScroll"};
    QTest::newRow("reopen") << Action([](TDaoTable &t) {
        t.Close();
        t.Open();
    }) << QStringList {"AfterScroll"};
    QTest::newRow("close discards an edit silently") << Action([](TDaoTable &t) {
        t.Edit();
        t.SetFieldValue(QStringLiteral("Title"), QStringLiteral("x"));
        t.Close();
    }) << QStringList {"AfterEdit"};
}

void TestTDaoTable::eventOrder()
{
    QFETCH(Action, action);
    Fixture f;
    f.table.F_Set_TableName(QStringLiteral("Illustrations"));
    EventLog log(f.table);
    f.table.Open();
    QCOMPARE(log.names, QStringList {"AfterScroll"});
    log.names.clear();
    action(f.table);
    QTEST(log.names, "events");
}

void TestTDaoTable::beforePostAborts()
{
    Fixture f;
    TDaoTable &t = f.table;
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.Open();
    bool cancelFirst = false;
    t.BeforePost = [&](TDaoTable &table) {
        if (cancelFirst)
            table.Cancel();
        throw std::runtime_error("abort");
    };

    t.Edit();
    t.SetFieldValue(QStringLiteral("Title"), QStringLiteral("Changed"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.Post());
    QCOMPARE(t.State(), TDataSetState::dsEdit);
    QCOMPARE(t.GetFieldValue(QStringLiteral("Title")).toString(), QStringLiteral("Changed"));
    // The move that needed the post does not happen either.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.Next());
    QCOMPARE(t.currentRow(), 0);
    QCOMPARE(t.State(), TDataSetState::dsEdit);

    // A handler that cancels the edit and aborts leaves the dataset browsing the unchanged record.
    cancelFirst = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.Next());
    QCOMPARE(t.State(), TDataSetState::dsBrowse);
    QCOMPARE(t.currentRow(), 0);
    QCOMPARE(t.GetFieldValue(QStringLiteral("Title")).toString(), QStringLiteral("Cherry"));
    QCOMPARE(
        f.columnInFile(QStringLiteral("SELECT Title FROM Illustrations WHERE Number = 1")), QStringList {"Cherry"});
}

void TestTDaoTable::engineErrorsLeaveDatasetAsItWas()
{
    Fixture f;
    TDaoTable &t = f.table;
    t.SQL().Add(QStringLiteral("SELECT * FROM [NoSuchTable]"));
    QVERIFY_THROWS_EXCEPTION(EEngineError, t.Open());
    QVERIFY(!t.Active());

    f.openSql(QStringLiteral("SELECT * FROM [Illustrations]"));
    t.Next();
    t.setSortedBy({QStringLiteral("[NoSuchColumn]")});
    QVERIFY_THROWS_EXCEPTION(EEngineError, t.Sort());
    QVERIFY(t.Active());
    QCOMPARE(t.currentRow(), 1);
    QCOMPARE(t.RecordCount(), 5);

    // A required column left null: the insertion stays pending with its values.
    t.Close();
    t.SQL().Clear();
    t.SQL().Add(QStringLiteral("SELECT * FROM [Sermons]"));
    t.setSortedBy({});
    t.Open();
    t.Append();
    t.SetFieldValue(QStringLiteral("Title"), QStringLiteral("Untyped"));
    t.SetFieldValue(QStringLiteral("Type"), QVariant());
    QVERIFY_THROWS_EXCEPTION(EEngineError, t.Post());
    QCOMPARE(t.State(), TDataSetState::dsInsert);
    QCOMPARE(t.GetFieldValue(QStringLiteral("Title")).toString(), QStringLiteral("Untyped"));
    t.SetFieldValue(QStringLiteral("Type"), 2);
    t.Post();
    QCOMPARE(t.RecordCount(), 2);

    // A new sermon saved from a form without a Type control takes the column's default.
    t.Append();
    t.SetFieldValue(QStringLiteral("Title"), QStringLiteral("Defaulted"));
    t.Post();
    QCOMPARE(t.GetFieldValue(QStringLiteral("Type")), QVariant(0));
}

void TestTDaoTable::emptyTable()
{
    {
        Fixture f;
        f.openSql(QStringLiteral("SELECT * FROM [Illustrations] WHERE [Rating] > 2"));
        f.table.EmptyTable();
        QVERIFY(f.table.IsEmpty());
        QCOMPARE(f.columnInFile(QStringLiteral("SELECT Title FROM Illustrations ORDER BY Number")),
            (QStringList {"apple", "date"}));

        f.table.Close();
        f.table.F_Set_TableName(QStringLiteral("Illustrations"));
        f.table.Open();
        f.table.EmptyTable();
        QCOMPARE(f.table.RecordCount(), 0);
        QCOMPARE(f.columnInFile(QStringLiteral("SELECT count(*) FROM Illustrations")), QStringList {"0"});
        // An empty dataset empties without a word, read-only or not.
        f.table.Close();
        f.table.setReadOnly(true);
        f.table.Open();
        f.table.EmptyTable();
    }
    {
        Fixture f;
        f.table.setReadOnly(true);
        f.table.F_Set_TableName(QStringLiteral("Illustrations"));
        f.table.Open();
        QCOMPARE(errorOf([&] { f.table.EmptyTable(); }), QStringLiteral("Cannot Empty ReadOnly table!"));
        f.table.setReadOnly(false);
        f.openSql(QStringLiteral("SELECT DISTINCT [Author] FROM [Illustrations]"));
        QCOMPARE(errorOf([&] { f.table.EmptyTable(); }), QStringLiteral("Cannot Empty ReadOnly table!"));
        QCOMPARE(f.columnInFile(QStringLiteral("SELECT count(*) FROM Illustrations")), QStringList {"5"});
    }
}

void TestTDaoTable::executeSql()
{
    Fixture f;
    TDaoTable &t = f.table;
    t.SQL().Add(QStringLiteral("UPDATE [Illustrations] set [MorvaneID] = 1000000 + [Number] where [Rating] > :r"));
    t.Params().ParamByName(QStringLiteral("r")).setAsInteger(2);
    QCOMPARE(t.ExecuteSQL(), 3);
    QCOMPARE(t.RowsAffected(), 3);
    QVERIFY(!t.Active());
    QCOMPARE(f.columnInFile(QStringLiteral("SELECT MorvaneID FROM Illustrations WHERE Number = 1")),
        QStringList {"1000001"});

    // An open dataset shows what a statement changed, without moving.
    TDaoTable other;
    other.setDatabase(&f.db);
    other.F_Set_TableName(QStringLiteral("Illustrations"));
    other.Open();
    other.Next();
    QCOMPARE(other.GetFieldValue(QStringLiteral("Rating")).toInt(), 1);
    other.SQL().Clear();
    other.SQL().Add(QStringLiteral("UPDATE [Illustrations] set [Rating] = 9 where [Number] = 2"));
    QCOMPARE(other.ExecuteSQL(), 1);
    QCOMPARE(other.currentRow(), 1);
    QCOMPARE(other.GetFieldValue(QStringLiteral("Rating")).toInt(), 9);

    f.db.Close();
    QCOMPARE(errorOf([&] { t.ExecuteSQL(); }),
        QStringLiteral("TDaoTable.ExecuteSQL: Cannot execute SQL query while Database is not Assigned or Connected!"));
    QCOMPARE(t.RowsAffected(), 0);
    TDaoTable unassigned;
    unassigned.SQL().Add(QStringLiteral("DELETE FROM [Illustrations]"));
    QCOMPARE(errorOf([&] { unassigned.ExecuteSQL(); }),
        QStringLiteral("TDaoTable.ExecuteSQL: Cannot execute SQL query while Database is not Assigned or Connected!"));
}

void TestTDaoTable::rolledBackWritesAreNotShown()
{
    Fixture f;
    TDaoTable &t = f.table;
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.Open();
    {
        EngineTransaction transaction(f.db.engineDatabase());
        t.SQL().Add(QStringLiteral("UPDATE [Illustrations] SET [Rating] = 9"));
        t.ExecuteSQL();
        // Read while the transaction is open: the written value.
        QCOMPARE(t.FieldByName(QStringLiteral("Rating")).AsInteger(), 9);
    }
    QCOMPARE(t.FieldByName(QStringLiteral("Rating")).AsInteger(), 5);
}

void TestTDaoTable::actionStatementsAreNotOpened_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("delete") << "DELETE FROM [Illustrations] WHERE [Number] <= 3";
    QTest::newRow("update") << "UPDATE [Illustrations] SET [Rating] = 0";
    QTest::newRow("insert select") << "INSERT INTO [Illustrations] ([Title]) SELECT [Title] FROM [Illustrations]";
    QTest::newRow("drop table") << "DROP TABLE [Sermons]";
    QTest::newRow("update returning") << "UPDATE [Illustrations] SET [Rating] = 0 RETURNING [Number]";
    QTest::newRow("begin") << "BEGIN";
    // Read-only to SQLite and returning a row, yet they change how the connection works or write statistics.
    QTest::newRow("pragma setting the locking") << "PRAGMA locking_mode = EXCLUSIVE";
    QTest::newRow("pragma analysing tables") << "PRAGMA optimize";
}

void TestTDaoTable::actionStatementsAreNotOpened()
{
    QFETCH(QString, statement);
    Fixture f;
    TDaoTable &t = f.table;
    t.SQL().Add(statement);
    const QStringList before = f.rowsInFile();
    // Twice: an action statement left in a dataset's text is not carried out by a later reopen either.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVERIFY(errorOf([&] { t.Open(); }).startsWith(QStringLiteral("Invalid operation.")));
        QVERIFY(!t.Active());
    }
    QCOMPARE(f.rowsInFile(), before);
    QVERIFY(!f.db.engineDatabase().inTransaction());
}

void TestTDaoTable::statementsReadWholeAreReadOnly()
{
    Fixture f;
    TDaoTable &t = f.table;
    f.openSql(QStringLiteral("SELECT [Illustrations].[Title], [Sermons].[Title] AS Sermon FROM [Illustrations] "
                             "INNER JOIN [Sermons] ON [Illustrations].[Number] = [Sermons].[SermAuto]"));
    QCOMPARE(t.RecordCount(), 1);
    QCOMPARE(t.GetFieldValue(QStringLiteral("Sermon")).toString(), QStringLiteral("A sermon"));
    QVERIFY(!t.CanModify());
    QCOMPARE(errorOf([&] { t.Edit(); }), QStringLiteral("TableIllustrations: Cannot modify a read-only dataset"));
    QCOMPARE(errorOf([&] { t.Append(); }), QStringLiteral("TableIllustrations: Cannot modify a read-only dataset"));

    f.openSql(QStringLiteral("SELECT count(*) AS N FROM [Illustrations]"));
    QCOMPARE(t.GetFieldValue(QStringLiteral("N")).toInt(), 5);
    QVERIFY(!t.CanModify());
}

void TestTDaoTable::pagesBeyondTheCache()
{
    QTemporaryDir dir;
    TestCollection collection;
    const int n = 1500; // more rows than the cache holds
    for (int i = 0; i < n; ++i)
        collection.addIllustration(
            {{"Title", QStringLiteral("T%1").arg((i * 7919) % n, 5, 10, QLatin1Char('0'))}, {"Rating", i}});
    const QString path = collection.write(dir);
    TDaoDatabase db;
    db.F_Set_Database(path);
    db.Open();
    TDaoTable t;
    t.setDatabase(&db);
    t.SQL().Add(QStringLiteral("SELECT [Title], [Rating] FROM [Illustrations] WHERE [Rating] <> 10"));
    t.setSortedBy({QStringLiteral("[Title] DESC")});
    t.Open();

    QList<QVariantList> expected = queryFile(
        path, QStringLiteral("SELECT Title, Rating FROM Illustrations WHERE Rating <> 10 ORDER BY Title DESC"));
    QCOMPARE(t.RecordCount(), expected.size());
    // Jump around: far pages, back again, so pages are evicted and fetched anew.
    for (int step = 0; step < 3 * n; ++step) {
        const int row = int((qint64(step) * 104729) % expected.size());
        QCOMPARE(t.valueAt(row, 0).toString(), expected.at(row).at(0).toString());
        QCOMPARE(t.valueAt(row, 1).toInt(), expected.at(row).at(1).toInt());
    }
    // Reading values does not move the cursor.
    QCOMPARE(t.currentRow(), 0);
    t.Last();
    QCOMPARE(t.GetFieldValue(QStringLiteral("Title")).toString(), expected.last().at(0).toString());
    t.GotoBookmark(t.bookmarkAt(700));
    QCOMPARE(t.GetFieldValue(QStringLiteral("Title")).toString(), expected.at(700).at(0).toString());
}

void TestTDaoTable::unorderedResultsComeInKeyOrder_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("every key") << "";
    QTest::newRow("keys far apart") << " WHERE [Number] % 97 = 0";
}

void TestTDaoTable::unorderedResultsComeInKeyOrder()
{
    QFETCH(QString, where);
    QTemporaryDir dir;
    TestCollection collection;
    // Collection IDs run against the keys, so reading keys through their index gives them backwards.
    for (int i = 1; i <= 1000; ++i)
        collection.addIllustration({{"Title", QStringLiteral("T%1").arg(i)}, {"MorvaneID", 5000 - i}});
    const QString path = collection.write(dir);
    TDaoDatabase db;
    db.F_Set_Database(path);
    db.Open();
    TDaoTable t;
    t.setDatabase(&db);
    t.SQL().Add(QStringLiteral("SELECT * FROM [Illustrations]") + where);
    t.Open();
    const QList<QVariantList> expected
        = queryFile(path, QStringLiteral("SELECT Number FROM Illustrations%1 ORDER BY Number").arg(where));
    QCOMPARE(t.RecordCount(), expected.size());
    for (int row = 0; row < t.RecordCount(); ++row)
        QCOMPARE(t.bookmarkAt(row).key(), expected.at(row).at(0).toLongLong());
}

void TestTDaoTable::fieldKindsAndText()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Fixture f;
    TDaoTable &t = f.table;
    t.F_Set_TableName(QStringLiteral("Illustrations"));
    t.Open();
    // Stored date-times are wall-clock times in no zone.
    QCOMPARE(
        t.GetFieldValue(QStringLiteral("Entered")), QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 30), Qt::UTC)));
    QCOMPARE(t.GetFieldValue(QStringLiteral("Rating")).typeId(), int(QMetaType::Int));
    QCOMPARE(t.FieldByName(QStringLiteral("Entered")).DisplayText(), QStringLiteral("3/1/2024 10:30:00"));
    QVERIFY(t.FieldByName(QStringLiteral("Number")).ReadOnly());
    QCOMPARE(t.FieldByName(QStringLiteral("number")).FieldName(), QStringLiteral("Number"));
    QCOMPARE(errorOf([&] { t.FieldByName(QStringLiteral("Nope")); }),
        QStringLiteral("TableIllustrations: Field 'Nope' not found"));
    QCOMPARE(errorOf([&] { t.SetFieldValue(QStringLiteral("Title"), QStringLiteral("x")); }),
        QStringLiteral("TableIllustrations: Dataset not in edit or insert mode"));

    t.Edit();
    QCOMPARE(errorOf([&] { t.SetFieldValue(QStringLiteral("Rating"), QStringLiteral("many")); }),
        QStringLiteral("'many' is not a valid integer value"));
    QCOMPARE(errorOf([&] { t.SetFieldValue(QStringLiteral("Number"), 7); }),
        QStringLiteral("TableIllustrations: Field 'Number' cannot be modified"));
    t.FieldByName(QStringLiteral("Entered")).setAsString(QStringLiteral("12/24/2023 18:05:00"));
    t.FieldByName(QStringLiteral("Rating")).setAsString(QStringLiteral(" 7 "));
    t.Post();
    const QList<QVariantList> stored
        = queryFile(f.path, QStringLiteral("SELECT Entered, Rating FROM Illustrations WHERE Number = 1"));
    QCOMPARE(stored.value(0).value(0), QVariant(QStringLiteral("2023-12-24 18:05:00")));
    // The rating is stored as a number, not as the text typed.
    QCOMPARE(stored.value(0).value(1).typeId(), QMetaType::LongLong);
    QCOMPARE(stored.value(0).value(1).toInt(), 7);

    f.openSql(QStringLiteral("SELECT * FROM [Sermons]"));
    QCOMPARE(t.GetFieldValue(QStringLiteral("DatePreached")), QVariant(QDate(2023, 12, 24)));
}

void TestTDaoTable::blobStreamReadsBody()
{
    Fixture f;
    f.db.engineDatabase().execute(
        QStringLiteral("UPDATE Illustrations SET Illustration = '{\\rtf1 caf\u00e9}' WHERE Number = 1"));
    f.table.F_Set_TableName(QStringLiteral("Illustrations"));
    f.table.Open();
    std::unique_ptr<QIODevice> stream = f.table.CreateBlobStream(QStringLiteral("Illustration"));
    QVERIFY(stream->isReadable());
    QVERIFY(!stream->isWritable());
    QCOMPARE(stream->readAll(), QStringLiteral("{\\rtf1 caf\u00e9}").toUtf8());
    f.table.Next();
    f.table.Edit();
    f.table.SetFieldValue(QStringLiteral("Illustration"), QVariant());
    QCOMPARE(f.table.CreateBlobStream(QStringLiteral("Illustration"))->size(), 0);
}

void TestTDaoTable::closingConnectionClosesDataset()
{
    Fixture f;
    f.table.F_Set_TableName(QStringLiteral("Illustrations"));
    f.table.Open();
    f.db.Close();
    QVERIFY(!f.table.Active());
    QCOMPARE(f.table.State(), TDataSetState::dsInactive);
    f.db.Open();
    f.table.Open();
    QCOMPARE(f.table.RecordCount(), 5);
}

QTEST_GUILESS_MAIN(TestTDaoTable)
#include "tst_tdaotable.moc"

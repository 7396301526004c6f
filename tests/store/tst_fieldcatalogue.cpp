#include "store/fieldcatalogue.h"

#include <QTest>

class TestFieldCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayNamesInOrder();
    void tableNames();
    void mapping_data();
    void mapping();
    void defaultCriterionPositions();
};

void TestFieldCatalogue::displayNamesInOrder()
{
    QCOMPARE(FieldCatalogue::displayNames(RecordKind::Illustrations),
        QStringList({"Topics", "Biblical Text", "Title", "Source", "Illustration Body", "Author", "Collection",
            "Rating", "Date used", "Number", "MorvaneID"}));
    QCOMPARE(FieldCatalogue::displayNames(RecordKind::Sermons),
        QStringList({"Title", "Topic / Key Ideas", "Main Text", "Secondary Text", "Sermon Body", "Preacher", "Series",
            "Personal Note", "SermonID", "Morv-sermon-ID"}));
}

void TestFieldCatalogue::tableNames()
{
    QCOMPARE(FieldCatalogue::tableName(RecordKind::Illustrations), QStringLiteral("Illustrations"));
    QCOMPARE(FieldCatalogue::tableName(RecordKind::Sermons), QStringLiteral("Sermons"));
}

void TestFieldCatalogue::mapping_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("body");

    QTest::newRow("Topics") << "Topics"
                            << "Topics" << false << false;
    QTest::newRow("Biblical Text searches Text") << "Biblical Text"
                                                 << "Text" << false << false;
    QTest::newRow("Title, in both lists") << "Title"
                                          << "Title" << false << false;
    QTest::newRow("Source") << "Source"
                            << "Source" << false << false;
    QTest::newRow("Illustration Body") << "Illustration Body"
                                       << "Illustration" << false << true;
    QTest::newRow("Author") << "Author"
                            << "Author" << false << false;
    QTest::newRow("Collection searches Typist") << "Collection"
                                                << "Typist" << false << false;
    QTest::newRow("Rating") << "Rating"
                            << "Rating" << true << false;
    QTest::newRow("Date used") << "Date used"
                               << "Date used" << false << false;
    QTest::newRow("Number") << "Number"
                            << "Number" << true << false;
    QTest::newRow("MorvaneID") << "MorvaneID"
                               << "MorvaneID" << true << false;
    QTest::newRow("Topic / Key Ideas searches KeyIdeas") << "Topic / Key Ideas"
                                                         << "KeyIdeas" << false << false;
    QTest::newRow("Main Text") << "Main Text"
                               << "Main Text" << false << false;
    QTest::newRow("Secondary Text maps to itself") << "Secondary Text"
                                                   << "Secondary Text" << false << false;
    QTest::newRow("Sermon Body") << "Sermon Body"
                                 << "Sermon" << false << true;
    QTest::newRow("Preacher") << "Preacher"
                              << "Preacher" << false << false;
    QTest::newRow("Series") << "Series"
                            << "Series" << false << false;
    QTest::newRow("Personal Note") << "Personal Note"
                                   << "Personal_note" << false << false;
    QTest::newRow("SermonID") << "SermonID"
                              << "SermonID" << true << false;
    QTest::newRow("Morv-sermon-ID") << "Morv-sermon-ID"
                                    << "Morv-serm-ID" << true << false;
    QTest::newRow("unknown name passes through") << "Hard copy"
                                                 << "Hard copy" << false << false;
    QTest::newRow("lower-case title is not a catalogue name") << "title"
                                                              << "title" << false << false;
    QTest::newRow("lower-case collection passes through") << "collection"
                                                          << "collection" << false << false;
    QTest::newRow("lower-case rating is not numeric") << "rating"
                                                      << "rating" << false << false;
    QTest::newRow("column name of a body is not a display name") << "Illustration"
                                                                 << "Illustration" << false << false;
    QTest::newRow("empty text") << ""
                                << "" << false << false;
}

void TestFieldCatalogue::mapping()
{
    QFETCH(QString, displayName);
    QFETCH(QString, column);
    QFETCH(bool, numeric);
    QFETCH(bool, body);
    QCOMPARE(FieldCatalogue::columnOf(displayName), column);
    QCOMPARE(FieldCatalogue::isNumeric(displayName), numeric);
    QCOMPARE(FieldCatalogue::isBody(displayName), body);
}

void TestFieldCatalogue::defaultCriterionPositions()
{
    QCOMPARE(FieldCatalogue::defaultCriterionPosition(RecordKind::Illustrations), 0);
    QCOMPARE(FieldCatalogue::displayNames(RecordKind::Illustrations)
                 .at(FieldCatalogue::defaultCriterionPosition(RecordKind::Illustrations)),
        "Topics");
    QCOMPARE(FieldCatalogue::defaultCriterionPosition(RecordKind::Sermons), 2);
    QCOMPARE(FieldCatalogue::displayNames(RecordKind::Sermons)
                 .at(FieldCatalogue::defaultCriterionPosition(RecordKind::Sermons)),
        "Main Text");
}

QTEST_GUILESS_MAIN(TestFieldCatalogue)
#include "tst_fieldcatalogue.moc"

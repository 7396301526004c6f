#include "scripture/booknames.h"
#include "scripture/references.h"

#include <QTest>

using namespace Scripture;

class TestReferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versification();
    void bookNames_data();
    void bookNames();
    void passage_data();
    void passage();
    void notAPassage_data();
    void notAPassage();
    void runningText_data();
    void runningText();
    void field_data();
    void field();
    void everyChapterReads();
};

void TestReferences::versification()
{
    QCOMPARE(totalChapters(), 1189);
    QCOMPARE(totalVerses(), 31102);
    QCOMPARE(chapterCount(19), 150);
    QCOMPARE(verseCount(19, 119), 176);
    QCOMPARE(verseCount(43, 3), 36);
    QCOMPARE(verseCount(64, 1), 14);
    QCOMPARE(verseCount(66, 12), 17);
    QCOMPARE(verseCount(43, 22), 0);
    QCOMPARE(verseOrdinal({1, 1, 1}), 1);
    QCOMPARE(verseOrdinal({2, 1, 1}), 1534);
    QCOMPARE(verseOrdinal({66, 22, 21}), 31102);
    QCOMPARE(verseOrdinal({66, 22, 22}), 0);
    QCOMPARE(int(bookNameTable().size()), bookCount);
}

// One row per row of the table of names, each with forms written as people write them.
void TestReferences::bookNames_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("forms");
    QTest::newRow("Genesis") << 1 << QStringLiteral("Genesis") << QStringLiteral("Genesis|Gen|Gen.|Ge|Gn|GENESIS");
    QTest::newRow("Exodus") << 2 << QStringLiteral("Exodus") << QStringLiteral("Exodus|Exod|Exo|Ex|ex.");
    QTest::newRow("Leviticus") << 3 << QStringLiteral("Leviticus") << QStringLiteral("Leviticus|Lev|Le|Lv");
    QTest::newRow("Numbers") << 4 << QStringLiteral("Numbers") << QStringLiteral("Numbers|Num|Numb|Nu|Nm");
    QTest::newRow("Deuteronomy") << 5 << QStringLiteral("Deuteronomy") << QStringLiteral("Deuteronomy|Deut|Deu|Dt");
    QTest::newRow("Joshua") << 6 << QStringLiteral("Joshua") << QStringLiteral("Joshua|Josh|Jos|Jsh");
    QTest::newRow("Judges") << 7 << QStringLiteral("Judges") << QStringLiteral("Judges|Judg|Jdg|Jdgs|Jg");
    QTest::newRow("Ruth") << 8 << QStringLiteral("Ruth") << QStringLiteral("Ruth|Rut|Rth|Ru");
    QTest::newRow("1 Samuel") << 9 << QStringLiteral("1 Samuel")
                              << QStringLiteral("1 Samuel|1 Sam|1Sa|I Samuel|First Samuel|1st Sam|1 Sm");
    QTest::newRow("2 Samuel") << 10 << QStringLiteral("2 Samuel")
                              << QStringLiteral("2 Samuel|2 Sam|2Sa|II Sam|Second Samuel|2nd Samuel");
    QTest::newRow("1 Kings") << 11 << QStringLiteral("1 Kings")
                             << QStringLiteral("1 Kings|1 Kgs|1 Kg|1Ki|I Kings|First Kings");
    QTest::newRow("2 Kings") << 12 << QStringLiteral("2 Kings") << QStringLiteral("2 Kings|2 Kgs|2 Kg|2 Kin|II Kings");
    QTest::newRow("1 Chronicles") << 13 << QStringLiteral("1 Chronicles")
                                  << QStringLiteral("1 Chronicles|1 Chron|1 Chr|1Ch|I Chr");
    QTest::newRow("2 Chronicles") << 14 << QStringLiteral("2 Chronicles")
                                  << QStringLiteral("2 Chronicles|2 Chron|2 Chr|II Chronicles|2 Chro");
    QTest::newRow("Ezra") << 15 << QStringLiteral("Ezra") << QStringLiteral("Ezra|Ezr");
    QTest::newRow("Nehemiah") << 16 << QStringLiteral("Nehemiah") << QStringLiteral("Nehemiah|Neh|Ne");
    QTest::newRow("Esther") << 17 << QStringLiteral("Esther") << QStringLiteral("Esther|Esth|Est|Es");
    QTest::newRow("Job") << 18 << QStringLiteral("Job") << QStringLiteral("Job|Jb");
    QTest::newRow("Psalms") << 19 << QStringLiteral("Psalms") << QStringLiteral("Psalms|Psalm|Ps|Psa|Pss|Psm|ps.");
    QTest::newRow("Proverbs") << 20 << QStringLiteral("Proverbs") << QStringLiteral("Proverbs|Prov|Pro|Prv|Pr");
    QTest::newRow("Ecclesiastes") << 21 << QStringLiteral("Ecclesiastes")
                                  << QStringLiteral("Ecclesiastes|Eccl|Eccles|Ecc|Ec|Qoh");
    QTest::newRow("Song of Solomon") << 22 << QStringLiteral("Song of Solomon")
                                     << QStringLiteral("Song of Solomon|Song of Songs|Song|Songs|SoS|Cant|Canticles");
    QTest::newRow("Isaiah") << 23 << QStringLiteral("Isaiah") << QStringLiteral("Isaiah|Isa|Isa.");
    QTest::newRow("Jeremiah") << 24 << QStringLiteral("Jeremiah") << QStringLiteral("Jeremiah|Jer|Je|Jr");
    QTest::newRow("Lamentations") << 25 << QStringLiteral("Lamentations") << QStringLiteral("Lamentations|Lam|La");
    QTest::newRow("Ezekiel") << 26 << QStringLiteral("Ezekiel") << QStringLiteral("Ezekiel|Ezek|Eze|Ezk");
    QTest::newRow("Daniel") << 27 << QStringLiteral("Daniel") << QStringLiteral("Daniel|Dan|Da|Dn");
    QTest::newRow("Hosea") << 28 << QStringLiteral("Hosea") << QStringLiteral("Hosea|Hos|Ho");
    QTest::newRow("Joel") << 29 << QStringLiteral("Joel") << QStringLiteral("Joel|Jl");
    QTest::newRow("Amos") << 30 << QStringLiteral("Amos") << QStringLiteral("Amos|Amo");
    QTest::newRow("Obadiah") << 31 << QStringLiteral("Obadiah") << QStringLiteral("Obadiah|Obad|Oba|Ob");
    QTest::newRow("Jonah") << 32 << QStringLiteral("Jonah") << QStringLiteral("Jonah|Jon|Jnh");
    QTest::newRow("Micah") << 33 << QStringLiteral("Micah") << QStringLiteral("Micah|Mic|Mc");
    QTest::newRow("Nahum") << 34 << QStringLiteral("Nahum") << QStringLiteral("Nahum|Nah|Na");
    QTest::newRow("Habakkuk") << 35 << QStringLiteral("Habakkuk") << QStringLiteral("Habakkuk|Hab|Hb");
    QTest::newRow("Zephaniah") << 36 << QStringLiteral("Zephaniah") << QStringLiteral("Zephaniah|Zeph|Zep|Zp");
    QTest::newRow("Haggai") << 37 << QStringLiteral("Haggai") << QStringLiteral("Haggai|Hag|Hg");
    QTest::newRow("Zechariah") << 38 << QStringLiteral("Zechariah") << QStringLiteral("Zechariah|Zech|Zec|Zc");
    QTest::newRow("Malachi") << 39 << QStringLiteral("Malachi") << QStringLiteral("Malachi|Mal|Ml");
    QTest::newRow("Matthew") << 40 << QStringLiteral("Matthew") << QStringLiteral("Matthew|Matt|Mat|Mt|St. Matthew");
    QTest::newRow("Mark") << 41 << QStringLiteral("Mark") << QStringLiteral("Mark|Mrk|Mar|Mk|Saint Mark");
    QTest::newRow("Luke") << 42 << QStringLiteral("Luke") << QStringLiteral("Luke|Luk|Lk|St Luke|St. Luke");
    QTest::newRow("John") << 43 << QStringLiteral("John") << QStringLiteral("John|Joh|Jhn|Jn|St. John");
    QTest::newRow("Acts") << 44 << QStringLiteral("Acts") << QStringLiteral("Acts|Acts of the Apostles|Act|Ac");
    QTest::newRow("Romans") << 45 << QStringLiteral("Romans") << QStringLiteral("Romans|Rom|Ro|Rm");
    QTest::newRow("1 Corinthians") << 46 << QStringLiteral("1 Corinthians")
                                   << QStringLiteral(
                                          "1 Corinthians|1 Cor|1Cor|1 Co|I Corinthians|First Corinthians|1st Cor.");
    QTest::newRow("2 Corinthians") << 47 << QStringLiteral("2 Corinthians")
                                   << QStringLiteral("2 Corinthians|2 Cor|2Co|II Cor|Second Corinthians");
    QTest::newRow("Galatians") << 48 << QStringLiteral("Galatians") << QStringLiteral("Galatians|Gal|Ga");
    QTest::newRow("Ephesians") << 49 << QStringLiteral("Ephesians") << QStringLiteral("Ephesians|Eph|Ephes");
    QTest::newRow("Philippians") << 50 << QStringLiteral("Philippians") << QStringLiteral("Philippians|Phil|Php|Pp");
    QTest::newRow("Colossians") << 51 << QStringLiteral("Colossians") << QStringLiteral("Colossians|Col");
    QTest::newRow("1 Thessalonians") << 52 << QStringLiteral("1 Thessalonians")
                                     << QStringLiteral("1 Thessalonians|1 Thess|1 Thes|1 Th|I Thess");
    QTest::newRow("2 Thessalonians") << 53 << QStringLiteral("2 Thessalonians")
                                     << QStringLiteral("2 Thessalonians|2 Thess|2 Thes|2 Th|II Thessalonians");
    QTest::newRow("1 Timothy") << 54 << QStringLiteral("1 Timothy")
                               << QStringLiteral("1 Timothy|1 Tim|1 Ti|I Tim|First Timothy");
    QTest::newRow("2 Timothy") << 55 << QStringLiteral("2 Timothy")
                               << QStringLiteral("2 Timothy|2 Tim|2 Ti|II Timothy");
    QTest::newRow("Titus") << 56 << QStringLiteral("Titus") << QStringLiteral("Titus|Tit");
    QTest::newRow("Philemon") << 57 << QStringLiteral("Philemon") << QStringLiteral("Philemon|Philem|Phlm|Phm");
    QTest::newRow("Hebrews") << 58 << QStringLiteral("Hebrews") << QStringLiteral("Hebrews|Heb|Heb.");
    QTest::newRow("James") << 59 << QStringLiteral("James") << QStringLiteral("James|Jas|Jam|Jm");
    QTest::newRow("1 Peter") << 60 << QStringLiteral("1 Peter")
                             << QStringLiteral("1 Peter|1 Pet|1 Pe|1 Pt|I Peter|First Peter");
    QTest::newRow("2 Peter") << 61 << QStringLiteral("2 Peter") << QStringLiteral("2 Peter|2 Pet|2 Pe|II Pet");
    QTest::newRow("1 John") << 62 << QStringLiteral("1 John")
                            << QStringLiteral("1 John|1 Jn|1Jn|1 Joh|I John|First John|1 Jo");
    QTest::newRow("2 John") << 63 << QStringLiteral("2 John") << QStringLiteral("2 John|2 Jn|II John|Second John");
    QTest::newRow("3 John") << 64 << QStringLiteral("3 John")
                            << QStringLiteral("3 John|3 Jn|III John|Third John|3rd John");
    QTest::newRow("Jude") << 65 << QStringLiteral("Jude") << QStringLiteral("Jude|Jd");
    QTest::newRow("Revelation") << 66 << QStringLiteral("Revelation")
                                << QStringLiteral("Revelation|Revelations|Rev|Re|Rv|Apocalypse");
}

void TestReferences::bookNames()
{
    QFETCH(int, book);
    QFETCH(QString, name);
    QFETCH(QString, forms);
    QCOMPARE(bookName(book), name);
    QCOMPARE(bookNameTable()[book - 1].book, book);
    for (const QString &form : forms.split(QLatin1Char('|'))) {
        const PassageReading reading = readPassage(form + QStringLiteral(" 1"));
        QVERIFY2(reading.isRead(), qPrintable(form));
        QCOMPARE(reading.ranges.front().first.book, book);
        const PassageReading alone = readPassage(form);
        QVERIFY2(alone.isRead(), qPrintable(form));
        QCOMPARE(alone.ranges.front(), wholeBook(book));
    }
}

void TestReferences::passage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ranges");
    QTest::newRow("chapter") << "Luke 15"
                             << "42.15.1-42.15.32";
    QTest::newRow("abbreviation, verses") << "Lk 15:11-32"
                                          << "42.15.11-42.15.32";
    QTest::newRow("range across chapters") << "Luke 14:25-15:10"
                                           << "42.14.25-42.15.10";
    QTest::newRow("chapters") << "Gen 1-3"
                              << "1.1.1-1.3.24";
    QTest::newRow("chapter to a verse") << "Gen 1-2:3"
                                        << "1.1.1-1.2.3";
    QTest::newRow("across books") << "Gen 50 - Exod 2"
                                  << "1.50.1-2.2.25";
    QTest::newRow("numbered book") << "1 Cor 13"
                                   << "46.13.1-46.13.13";
    QTest::newRow("Roman book number") << "I Corinthians 13:4-7"
                                       << "46.13.4-46.13.7";
    QTest::newRow("number joined to the name") << "1Cor 13:4"
                                               << "46.13.4-46.13.4";
    QTest::newRow("number in words") << "First John 4:8"
                                     << "62.4.8-62.4.8";
    QTest::newRow("psalm") << "Ps 23"
                           << "19.23.1-19.23.6";
    QTest::newRow("single verse") << "Psalm 119:105"
                                  << "19.119.105-19.119.105";
    QTest::newRow("longest chapter") << "Psalm 119"
                                     << "19.119.1-19.119.176";
    QTest::newRow("semicolon between books") << "John 3:16; Rom 8:28"
                                             << "43.3.16-43.3.16;45.8.28-45.8.28";
    QTest::newRow("comma: verse") << "Rom 8:28, 31"
                                  << "45.8.28-45.8.28;45.8.31-45.8.31";
    QTest::newRow("and: verse") << "Rom 8:28 and 31-32"
                                << "45.8.28-45.8.28;45.8.31-45.8.32";
    QTest::newRow("ampersand") << "Rom 8:28 & 31"
                               << "45.8.28-45.8.28;45.8.31-45.8.31";
    QTest::newRow("comma: chapter and verse") << "Rom 8:28, 9:1"
                                              << "45.8.28-45.8.28;45.9.1-45.9.1";
    QTest::newRow("semicolon: chapter") << "Rom 8:28; 12"
                                        << "45.8.28-45.8.28;45.12.1-45.12.21";
    QTest::newRow("comma after a chapter: chapter") << "Ps 23, 24"
                                                    << "19.23.1-19.23.6;19.24.1-19.24.10";
    QTest::newRow("comma: another book") << "1 John 4:8, John 3:16"
                                         << "62.4.8-62.4.8;43.3.16-43.3.16";
    QTest::newRow("ff") << "John 3:16ff"
                        << "43.3.16-43.3.36";
    QTest::newRow("ff. apart") << "John 3:16 ff."
                               << "43.3.16-43.3.36";
    QTest::newRow("f") << "John 3:16f"
                       << "43.3.16-43.3.17";
    QTest::newRow("period between chapter and verse") << "John 3.16"
                                                      << "43.3.16-43.3.16";
    QTest::newRow("en dash") << QStringLiteral("Luke 15:11\u201332") << "42.15.11-42.15.32";
    QTest::newRow("em dash with blanks") << QStringLiteral("Luke 15:11 \u2014 32") << "42.15.11-42.15.32";
    QTest::newRow("part of a verse") << "John 3:16a"
                                     << "43.3.16-43.3.16";
    QTest::newRow("one-chapter book: verse") << "Jude 5"
                                             << "65.1.5-65.1.5";
    QTest::newRow("one-chapter book: verses") << "Jude 3-5"
                                              << "65.1.3-65.1.5";
    QTest::newRow("one-chapter book: chapter 1") << "Jude 1:5"
                                                 << "65.1.5-65.1.5";
    QTest::newRow("one-chapter book: comma") << "Philemon 4, 6"
                                             << "57.1.4-57.1.4;57.1.6-57.1.6";
    QTest::newRow("book alone") << "Romans"
                                << "45.1.1-45.16.27";
    QTest::newRow("one-chapter book alone") << "Jude"
                                            << "65.1.1-65.1.25";
    QTest::newRow("Roman chapter") << "Luke xv"
                                   << "42.15.1-42.15.32";
    QTest::newRow("Roman chapter, capitals") << "Psalm XXIII"
                                             << "19.23.1-19.23.6";
    QTest::newRow("saint, Roman chapter, old verse") << "St. Luke xv. 11"
                                                     << "42.15.11-42.15.11";
    QTest::newRow("several words") << "Song of Solomon 2:4"
                                   << "22.2.4-22.2.4";
    QTest::newRow("small letters") << "john 3:16"
                                   << "43.3.16-43.3.16";
    QTest::newRow("last verse") << "Rev 22:21"
                                << "66.22.21-66.22.21";
    QTest::newRow("closing period") << "John 3:16."
                                    << "43.3.16-43.3.16";
    QTest::newRow("closing comma") << "Lk 15:22-32; Ps 23,"
                                   << "42.15.22-42.15.32;19.23.1-19.23.6";
    QTest::newRow("closing and") << "Lk 15:22-32; Ps 23 and "
                                 << "42.15.22-42.15.32;19.23.1-19.23.6";
}

void TestReferences::passage()
{
    QFETCH(QString, text);
    QFETCH(QString, ranges);
    const PassageReading reading = readPassage(text);
    QCOMPARE(reading.notUnderstood, QString());
    QCOMPARE(formatRanges(reading.ranges), ranges);
}

void TestReferences::notAPassage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::newRow("a name, not a book") << "Mark my words"
                                        << "Mark my words";
    QTest::newRow("a job") << "Job offer"
                           << "Job offer";
    QTest::newRow("acts of kindness") << "Acts of kindness 3"
                                      << "Acts of kindness 3";
    QTest::newRow("no such book") << "Hezekiah 3"
                                  << "Hezekiah 3";
    QTest::newRow("chapter out of range") << "John 22"
                                          << "John 22";
    QTest::newRow("psalm out of range") << "Psalm 151"
                                        << "Psalm 151";
    QTest::newRow("verse out of range") << "John 3:37"
                                        << "John 3:37";
    QTest::newRow("range end out of range") << "Luke 15:11-40"
                                            << "Luke 15:11-40";
    QTest::newRow("range backwards") << "John 3:18-16"
                                     << "John 3:18-16";
    QTest::newRow("chapter 0") << "John 0:1"
                               << "John 0:1";
    QTest::newRow("verse 0") << "John 3:0"
                             << "John 3:0";
    QTest::newRow("one-chapter book, chapter 5") << "Jude 5:3"
                                                 << "Jude 5:3";
    QTest::newRow("second reference") << "John 3:16; Rom 88"
                                      << "Rom 88";
    QTest::newRow("verse after comma") << "John 3:16, 40"
                                       << "40";
    QTest::newRow("dash without end") << "Luke 15 -"
                                      << "Luke 15 -";
    QTest::newRow("words") << "hello"
                           << "hello";
}

void TestReferences::notAPassage()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    const PassageReading reading = readPassage(text);
    QVERIFY(!reading.isRead());
    QVERIFY(reading.ranges.empty());
    QCOMPARE(reading.notUnderstood, part);
}

void TestReferences::runningText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ranges");
    QTest::newRow("mark my words") << "Mark my words, he said."
                                   << "";
    QTest::newRow("job offer") << "She took the Job offer 2 days later"
                               << "";
    QTest::newRow("acts of kindness") << "Acts of kindness 3 times a day"
                                      << "";
    QTest::newRow("ordinary number") << "the answer is 5"
                                     << "";
    QTest::newRow("small letter") << "luke 15"
                                  << "";
    QTest::newRow("out of range") << "John 22 people came"
                                  << "";
    QTest::newRow("book alone") << "Romans is a letter"
                                << "";
    QTest::newRow("lone I") << "Mark I said"
                            << "";
    QTest::newRow("year") << "Genesis 2020 conference"
                          << "";
    QTest::newRow("in a sentence") << "Read Lk 15:20 tonight"
                                   << "42.15.20-42.15.20";
    QTest::newRow("saint and Roman chapter") << "as St. Luke xv tells"
                                             << "42.15.1-42.15.32";
    QTest::newRow("lone I before its verse") << "John i.5"
                                             << "43.1.5-43.1.5";
    QTest::newRow("two, not one inside the other") << "see Luke 1:5 and Luke 15"
                                                   << "42.1.5-42.1.5;42.15.1-42.15.32";
    QTest::newRow("in brackets") << "(cf. Rom 8:28; 12:1-2)"
                                 << "45.8.28-45.8.28;45.12.1-45.12.2";
    QTest::newRow("list that ends in words") << "Ps 23, and then we sang"
                                             << "19.23.1-19.23.6";
    QTest::newRow("sentence end is no verse") << "Read Luke 15. 20 came."
                                              << "42.15.1-42.15.32";
}

void TestReferences::runningText()
{
    QFETCH(QString, text);
    QFETCH(QString, ranges);
    QCOMPARE(formatRanges(findReferences(text)), ranges);
}

void TestReferences::field_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ranges");
    QTest::newRow("a book alone") << "Romans"
                                  << "45.1.1-45.16.27";
    QTest::newRow("a list") << "Exodus 16:4; Isaiah 55:1-2"
                            << "2.16.4-2.16.4;23.55.1-23.55.2";
    QTest::newRow("words around") << "Jesus' words in John 3:16 and more"
                                  << "43.3.16-43.3.16";
    QTest::newRow("no reference") << "Mark my words"
                                  << "";
}

void TestReferences::field()
{
    QFETCH(QString, text);
    QFETCH(QString, ranges);
    QCOMPARE(formatRanges(referencesInField(text)), ranges);
}

// Every chapter of every book by its printed name: the chapter, its last verse, and one verse or chapter
// past the end, which must not read.
void TestReferences::everyChapterReads()
{
    for (int book = 1; book <= bookCount; ++book) {
        const QString name = bookName(book);
        const int chapters = chapterCount(book);
        for (int chapter = 1; chapter <= chapters; ++chapter) {
            const int last = verseCount(book, chapter);
            const QString at = chapters == 1 ? QString() : QString::number(chapter) + QLatin1Char(':');
            const PassageReading verse = readPassage(name + QLatin1Char(' ') + at + QString::number(last));
            QVERIFY2(verse.isRead(), qPrintable(name));
            QCOMPARE(verse.ranges.front(), (VerseRange {{book, chapter, last}, {book, chapter, last}}));
            QVERIFY(!readPassage(name + QLatin1Char(' ') + at + QString::number(last + 1)).isRead());
            if (chapters > 1) {
                const PassageReading whole = readPassage(name + QLatin1Char(' ') + QString::number(chapter));
                QCOMPARE(whole.ranges.front(), wholeChapter(book, chapter));
            }
        }
        if (chapters > 1)
            QVERIFY(!readPassage(name + QLatin1Char(' ') + QString::number(chapters + 1)).isRead());
    }
}

QTEST_APPLESS_MAIN(TestReferences)
#include "tst_references.moc"

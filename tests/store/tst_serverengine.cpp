// Runs both engines itself: it needs the test server and compares the server with the file.
#include "store/databasebackup.h"
#include "store/deletedrecords.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/serverengine.h"
#include "store/serverschema.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "store/textcollation.h"
#include "support/databaseerror.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <tuple>

namespace {

QString hostAddress(const QString &database, const QString &user = QStringLiteral("postgres"))
{
    return QStringLiteral("postgresql:///%1?host=%2&user=%3")
        .arg(database, QString::fromUtf8(QUrl::toPercentEncoding(testServerHost())), user);
}

// A peer on a TCP port of this machine that answers a request for TLS with "no", as a server without TLS does.
class NoTlsPeer
{
public:
    NoTlsPeer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length);
        ::listen(m_socket, 1);
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            const int peer = ::accept(m_socket, nullptr, nullptr);
            if (peer < 0)
                return;
            char request[8];
            if (::recv(peer, request, sizeof request, MSG_WAITALL) == sizeof request)
                static_cast<void>(::send(peer, "N", 1, 0));
            char rest[64];
            while (::recv(peer, rest, sizeof rest, 0) > 0) { }
            ::close(peer);
        });
    }
    ~NoTlsPeer()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};

// Words whose letters differ in case and accents, so that equality, order, DISTINCT and Like meet the rule.
const QStringList words {QStringLiteral("grace"), QStringLiteral("Grace"), QStringLiteral("GRACE"),
    QStringLiteral("gr\u00e2ce"), QStringLiteral("Gr\u00c2ce"), QStringLiteral("\u00c9glise"),
    QStringLiteral("\u00e9glise"), QStringLiteral("eglise"), QStringLiteral("Stra\u00dfe"),
    QStringLiteral("STRA\u1e9eE"), QStringLiteral("strasse"), QStringLiteral("\u039a\u0391\u0399\u03a1\u039f\u03a3"),
    QStringLiteral("\u03ba\u03b1\u03b9\u03c1\u03bf\u03c2"), QStringLiteral("\u212a\u0435lvin"),
    QStringLiteral("kelvin"), QStringLiteral("hope"), QStringLiteral("Hope"), QStringLiteral("faith 12"),
    QStringLiteral("Faith 7"), QStringLiteral("zeal"), QStringLiteral("_under%score"), QStringLiteral("a")};

} // namespace

class TestServerEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NUV_NEEDS_TEST_SERVER();
        // No password of the person running the tests takes part.
        qputenv("PGPASSFILE", "/nonexistent/nuv-test-pgpass");
        ServerConnection admin;
        admin.open(hostAddress(QStringLiteral("postgres")), nullptr, false, false);
        try {
            admin.runScript(QStringLiteral("CREATE ROLE nuv_password LOGIN PASSWORD 'right horse battery'"));
        } catch (const EEngineError &e) {
            QVERIFY2(e.message().contains(QLatin1String("already exists")), qPrintable(e.message()));
        }
    }

    // The server's fold functions fold every code point as the program does, stage by stage as their SQL has it,
    // and the server agrees with them on every code point.
    void foldFunctionsFoldAsTheProgram()
    {
        for (char32_t c = 1; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            if (ServerSchema::foldAsServer(c) != foldLetterCase(c) || ServerSchema::baseAsServer(c) != baseLetter(c))
                QFAIL(qPrintable(QStringLiteral("U+%1 folds differently").arg(uint(c), 4, 16, QLatin1Char('0'))));
        }
        EngineDatabase db;
        ScriptedServerPrompts prompts;
        db.setServerPrompts(&prompts);
        db.open(createServerDatabase());
        constexpr char32_t chunk = 0x4000;
        for (char32_t first = 1; first <= 0x10FFFF; first += chunk) {
            std::u32string text;
            std::u32string folded;
            std::u32string base;
            for (char32_t c = first; c < first + chunk && c <= 0x10FFFF; ++c) {
                if (c >= 0xD800 && c <= 0xDFFF)
                    continue;
                text.push_back(c);
                folded.push_back(foldLetterCase(c));
                base.push_back(baseLetter(c));
            }
            EngineStatement statement = db.prepare(QStringLiteral("SELECT nuv_fold($1), nuv_base($1)"));
            statement.bind(1, QString::fromStdU32String(text));
            QVERIFY(statement.step());
            QCOMPARE(statement.text(0), QString::fromStdU32String(folded));
            QCOMPARE(statement.text(1), QString::fromStdU32String(base));
        }
    }

    // Each reason a connection fails is told in the program's words, naming the server and the database, never
    // the password.
    void connectionRefusals_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<QString>("message");
        const QString host = testServerHost();
        QTest::newRow("server down") << QStringLiteral("postgresql:///nuv_tests?host=/nonexistent/nuv-socket")
                                     << QStringList()
                                     << "Cannot open the collection in database 'nuv_tests' on server "
                                        "'/nonexistent/nuv-socket': the server does not answer; check that it is "
                                        "running and that the address is right.";
        QTest::newRow("wrong password") << hostAddress(QStringLiteral("nuv_tests"), QStringLiteral("nuv_password"))
                                        << QStringList {QStringLiteral("wrong cow staple")}
                                        << "Cannot open the collection in database 'nuv_tests' on server '" + host
                + "': the server refused the password.";
        QTest::newRow("no password given")
            << hostAddress(QStringLiteral("nuv_tests"), QStringLiteral("nuv_password")) << QStringList()
            << "Cannot open the collection in database 'nuv_tests' on server '" + host
                + "': the server asks for a password, and none was given.";
        QTest::newRow("no such database") << hostAddress(QStringLiteral("nuv_no_such_collection")) << QStringList()
                                          << "Cannot open the collection in database 'nuv_no_such_collection' on "
                                             "server '"
                + host + "': the server has no database of that name.";
        QTest::newRow("password in the address")
            << QStringLiteral("postgresql://postgres:right%20horse@/nuv_tests?host=") + host << QStringList()
            << "The server address holds a password. Remove it from the address: NUV asks for the password when the "
               "server wants one, or libpq reads it from ~/.pgpass or the service file.";
    }

    void connectionRefusals()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, passwords);
        QFETCH(QString, message);
        createServerDatabase();
        ScriptedServerPrompts prompts;
        prompts.passwords = passwords;
        TDaoDatabase db;
        db.setServerPrompts(&prompts);
        db.F_Set_Database(address);
        const QString error = errorOf([&] { db.Open(); });
        QCOMPARE(error, message);
        QVERIFY(!db.Connected());
        for (const QString &password : passwords + QStringList {QStringLiteral("right horse")})
            QVERIFY(!error.contains(password));
        if (!passwords.isEmpty()) {
            // Asked again after the refusal, told that the last one was refused.
            QCOMPARE(prompts.asked.size(), passwords.size() + 1);
            QCOMPARE(prompts.asked.last().refused, true);
            QCOMPARE(prompts.asked.first().user, QStringLiteral("nuv_password"));
            QCOMPARE(prompts.asked.first().database, QStringLiteral("nuv_tests"));
        }
    }

    void tlsRefused()
    {
        NoTlsPeer peer;
        TDaoDatabase db;
        db.F_Set_Database(QStringLiteral("postgresql://127.0.0.1:%1/collection?sslmode=require").arg(peer.port()));
        const QString error = errorOf([&] { db.Open(); });
        QVERIFY2(error.startsWith(QStringLiteral("Cannot open the collection in database 'collection' on server "
                                                 "'127.0.0.1:%1': the server refused a secure (TLS) connection")
                                      .arg(peer.port())),
            qPrintable(error));
    }

    // The password the person gives opens the collection; the prompt hears that it was taken.
    void passwordFromThePerson()
    {
        ScriptedServerPrompts prompts;
        prompts.passwords = {QStringLiteral("wrong"), QStringLiteral("right horse battery")};
        prompts.allowCreate = false;
        TDaoDatabase db;
        db.setServerPrompts(&prompts);
        db.F_Set_Database(hostAddress(QStringLiteral("nuv_tests"), QStringLiteral("nuv_password")));
        // Signed in, then the empty database was not to become a collection.
        QCOMPARE(errorOf([&] { db.Open(); }),
            QStringLiteral("The database 'nuv_tests' on server '%1' holds no collection yet.").arg(testServerHost()));
        QCOMPARE(prompts.asked.size(), 2);
        QCOMPARE(prompts.accepted, 1);
    }

    // An empty database becomes a collection after the person agrees, in one go; refused, it stays empty.
    void emptyDatabaseBecomesACollection_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("agreed") << true;
        QTest::newRow("refused") << false;
    }

    void emptyDatabaseBecomesACollection()
    {
        QFETCH(bool, agree);
        const QString address = createServerDatabase();
        ScriptedServerPrompts prompts;
        prompts.allowCreate = agree;
        TDaoDatabase db;
        db.setServerPrompts(&prompts);
        db.F_Set_Database(address);
        const QString error = errorOf([&] { db.Open(); });
        QCOMPARE(prompts.createAsked.size(), 1);
        QVERIFY(prompts.createAsked.first().startsWith(QStringLiteral("database 'nuv_tests' on server '")));
        QCOMPARE(error.isEmpty(), agree);
        QCOMPARE(db.Connected(), agree);
        if (agree) {
            QCOMPARE(db.tableNames(),
                (QStringList {
                    "Illustrations", "Sermons", "tblDeletedIllustrations", "tblDeletedSermons", "tblIllTopics"}));
            // Opened again, it is a collection already: nothing is asked.
            db.Close();
            db.Open();
            QCOMPARE(prompts.createAsked.size(), 1);
        } else {
            ServerConnection plain;
            plain.open(address, nullptr, true, false);
            QVERIFY(plain.catalog().tables.isEmpty());
        }
    }

    // A collection made before the deleted records gets their tables when it is opened for writing; opened
    // read-only it is left as it is.
    void anOlderCollectionGetsTheDeletedRecordTables()
    {
        const QString address = createServerDatabase();
        ScriptedServerPrompts prompts;
        {
            ServerConnection made;
            made.open(address, &prompts, false);
            made.run(QStringLiteral("DROP TABLE \"tblDeletedIllustrations\", \"tblDeletedSermons\""));
        }
        const auto deletedTables = [](const ServerConnection &connection) {
            QStringList names = connection.tableNames();
            names.removeIf([](const QString &name) { return !DeletedRecords::isDeletedTable(name); });
            return names;
        };
        ServerConnection reader;
        reader.open(address, &prompts, true);
        QCOMPARE(deletedTables(reader), QStringList());
        ServerConnection writer;
        writer.open(address, &prompts, false);
        const QStringList both {QStringLiteral("tblDeletedIllustrations"), QStringLiteral("tblDeletedSermons")};
        QCOMPARE(deletedTables(writer), both);
        QCOMPARE(writer.columnNames(both[0]), DeletedRecords::tableDef(RecordKind::Illustrations).columnNames());
        reader.refreshCatalog();
        QCOMPARE(deletedTables(reader), both);
    }

    // The indexes serve the statements: Like reads the trigram index, a topic its folded name, a matching key
    // its own index.
    void indexesServeTheStatements_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("index");
        QTest::newRow("Like on a body") << "SELECT * FROM [Illustrations] WHERE [Illustration] Like \"*grace*\""
                                        << "nuvindex_Illustrations_Illustration";
        QTest::newRow("Like with a list") << "SELECT * FROM [Illustrations] WHERE [Title] Like \"*gr[a-c]ce*\""
                                          << "nuvindex_Illustrations_Title";
        QTest::newRow("topic look-up") << "SELECT [Name] FROM [tblIllTopics] WHERE [Name] = \"Grace\""
                                       << "idx_tblIllTopics_Name";
        QTest::newRow("matching key") << "SELECT * FROM [Sermons] WHERE [Morv-serm-ID] = 12"
                                      << "idx_Sermons_Morv-serm-ID";
    }

    void indexesServeTheStatements()
    {
        QFETCH(QString, jet);
        QFETCH(QString, index);
        QTemporaryDir dir;
        const QString address = serverCopyOf(TestCollection().addTopic(QStringLiteral("grace")).write(dir));
        ServerConnection server;
        server.open(address, nullptr, false);
        server.runScript(QStringLiteral("SET enable_seqscan = off"));
        ServerSql sql = translateJetSqlForServer(jet, server.catalog());
        sql.sql.prepend(QStringLiteral("EXPLAIN "));
        ServerStatement plan(server, sql);
        QString steps;
        while (plan.step())
            steps += plan.text(0) + QLatin1Char('\n');
        QVERIFY2(
            steps.contains(QLatin1Char('"') + index + QLatin1Char('"')) || steps.contains(QLatin1Char(' ') + index),
            qPrintable(steps));
    }

    // The same statements on the same generated collection give the same rows in the same order on both
    // engines: comparisons, sorts, DISTINCT, GROUP BY and Like under the collection's letter-case rule.
    void bothEnginesAnswerAlike()
    {
        QRandomGenerator random(29);
        const auto pick = [&]() { return words.at(random.bounded(int(words.size()))); };
        const auto maybe = [&](const QVariant &value) { return random.bounded(6) == 0 ? QVariant() : value; };
        TestCollection collection;
        for (int i = 0; i < 240; ++i) {
            collection.addIllustration(
                {{"Title", maybe(pick() + (random.bounded(3) ? QString() : QLatin1Char(' ') + pick()))},
                    {"Topics", maybe(pick())},
                    {"Illustration", maybe(pick() + QLatin1Char(' ') + pick() + QLatin1Char(' ') + pick())},
                    {"Rating", maybe(random.bounded(5))}, {"MorvaneID", random.bounded(50)},
                    {"Entered",
                        maybe(
                            QDateTime(QDate(2000 + random.bounded(20), 1 + random.bounded(12), 1 + random.bounded(28)),
                                QTime(random.bounded(24), 0)))}});
            if (i % 3 == 0)
                collection.addSermon(
                    {{"Title", maybe(pick())}, {"Preacher", maybe(pick())}, {"Series", maybe(pick())}});
            if (i % 4 == 0)
                collection.addTopic(pick());
        }
        QTemporaryDir dir;
        const QString file = static_cast<const TestDatabase &>(collection).write(dir, QStringLiteral("random.mdb"));
        const QString server = serverCopyOf(file);

        QStringList statements {
            "SELECT * FROM [Illustrations] ORDER BY [Title], [Number]",
            "SELECT * FROM [Illustrations] ORDER BY [Title] DESC, [Topics], [Number]",
            "SELECT [Number], [Title] FROM [Illustrations] WHERE [Title] > \"grace\" ORDER BY [Number]",
            "SELECT [Number] FROM [Illustrations] WHERE [Title] <= \"\u00e9glise\" ORDER BY [Number]",
            "SELECT [Number] FROM [Illustrations] WHERE [Entered] > #1/1/2010# ORDER BY [Entered], [Number]",
            "SELECT DISTINCT [Title] FROM [Sermons] WHERE [Title] is NOT NULL ORDER By [Title];",
            "SELECT DISTINCT [Preacher] FROM [Sermons]",
            "SELECT DISTINCT [Name] FROM [tblIllTopics] WHERE [Name] is NOT NULL ORDER By [Name];",
            "SELECT Count(*), Min([Number]) FROM [Illustrations] GROUP BY [Topics] ORDER BY 2",
            "SELECT [Number] FROM [Illustrations] WHERE [Topics] IN (\"GRACE\", \"kelvin\") ORDER BY [Number]",
            "SELECT [Number] FROM [Illustrations] WHERE [Topics] NOT IN (\"hope\") ORDER BY [Number]",
            "SELECT * FROM [Sermons] ORDER BY [Series] DESC, [SermAuto]",
            "SELECT Topics, Count(*) AS N FROM Illustrations GROUP BY Topics",
            "SELECT s.Preacher, Count(DISTINCT s.Title) FROM Sermons AS s GROUP BY S.Preacher ORDER BY 1 DESC",
            "SELECT Preacher, Min(Title) FROM Sermons WHERE Preacher IS NULL GROUP BY Preacher",
            "SELECT Count(DISTINCT Title), Min(Title), Max(Title) FROM Illustrations",
            "SELECT Number FROM Illustrations WHERE Title Between \"GRACE\" And \"m\" ORDER BY Number",
            "SELECT Number FROM Illustrations WHERE Topics IN (SELECT Preacher FROM Sermons) ORDER BY Number",
        };
        for (const QString &word : words) {
            statements << QStringLiteral("SELECT * FROM [Illustrations] WHERE [Title] = \"%1\"").arg(word)
                       << QStringLiteral(
                              "SELECT [Number] FROM [Illustrations] WHERE [Title] <> \"%1\" ORDER BY [Title], [Number]")
                              .arg(word)
                       << QStringLiteral("SELECT * FROM [Illustrations] WHERE [Illustration] Like \"*%1*\"")
                              .arg(word.left(4).toUpper())
                       << QStringLiteral("SELECT * FROM [Illustrations] WHERE [Illustration] Not Like \"%1*\"")
                              .arg(word.left(2))
                       << QStringLiteral("SELECT * FROM [Illustrations] WHERE ([Topics] Like \"*%1*\" Or [Title] Like "
                                         "\"?%2*\") And [Rating] > 1")
                              .arg(word.mid(1, 3), word.mid(1, 2));
        }
        for (const char *pattern :
            {"*[a-f]*", "*[!a-z ]*", "*#*", "gr?ce*", "*_*", "*%*", "[e\u00c9]*", "*\u1e9e*", "*\u00df*"})
            statements << QStringLiteral("SELECT * FROM [Illustrations] WHERE [Illustration] Like \"%1\"")
                              .arg(QString::fromUtf8(pattern));

        const auto answer = [](const QString &database, const QString &statement, const QStringList &sortedBy) {
            TDaoDatabase db;
            db.F_Set_Database(database);
            db.Open();
            TDaoTable table;
            table.setDatabase(&db);
            table.setSortedBy(sortedBy);
            table.SQL().Add(statement);
            table.Open();
            QStringList rows;
            for (table.First(); !table.Eof(); table.Next()) {
                QStringList values;
                for (int f = 0; f < table.FieldCount(); ++f)
                    values << (table.Fields(f).IsNull() ? QStringLiteral("NULL") : table.Fields(f).AsString());
                rows << values.join(QLatin1Char('|'));
            }
            return rows;
        };
        for (const QString &statement : statements) {
            QCOMPARE(answer(server, statement, {}), answer(file, statement, {}));
        }
        // A dataset's own sort, on the keyset of a whole table.
        for (const QStringList &sort : {QStringList {"[Title]"}, QStringList {"[Topics] DESC", "[Title]"},
                 QStringList {"[Entered]"}, QStringList {"[Rating] DESC"}}) {
            QCOMPARE(answer(server, QStringLiteral("SELECT * FROM [Illustrations]"), sort),
                answer(file, QStringLiteral("SELECT * FROM [Illustrations]"), sort));
        }
    }

    // The program's action statements leave the same rows on both engines.
    void writesLeaveTheSameRows_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::newRow("sermon ID back-fill") << "UPDATE [Sermons] set [Morv-serm-ID] = 1000000 + [SermAuto] where "
                                                "[Morv-serm-ID] = 0 or [Morv-serm-ID] is null";
        QTest::newRow("illustration ID back-fill") << "UPDATE [Illustrations] set [MorvaneID] = 1000000 + [Number] "
                                                      "where [MorvaneID] = 0 or [MorvaneID] is null";
        QTest::newRow("renumbering") << "UPDATE [Sermons] set [Morv-serm-ID] = 5000 + [SermAuto] where "
                                        "[Morv-serm-ID] >= 0";
        QTest::newRow("record ID") << "UPDATE [Illustrations] set [MorvaneID] = 7000 + 2 where [Number] = 2";
        QTest::newRow("topic added") << "INSERT INTO [tblIllTopics] ([Name]) VALUES (\"Gr\u00c2CE\")";
        QTest::newRow("topic deleted") << "DELETE FROM [tblIllTopics] WHERE [Name]=\"GRACE\"";
        QTest::newRow("topics from records")
            << "INSERT INTO [tblIllTopics] ([Name]) SELECT [Topics] FROM [Illustrations] WHERE [Topics] Like \"h*\"";
        QTest::newRow("text joined") << "UPDATE [Illustrations] set [Title] = [Title] & \" (\" & [Rating] & \")\"";
        QTest::newRow("records deleted") << "DELETE FROM [Illustrations] WHERE [Title] = \"hope\" OR [Rating] > 3";
    }

    void writesLeaveTheSameRows()
    {
        QFETCH(QString, jet);
        TestCollection collection;
        const QStringList titles {"hope", "Hope", "grace", "GR\u00c2CE", "zeal"};
        for (int i = 0; i < 10; ++i) {
            collection.addIllustration({{"Title", titles.at(i % 5)}, {"Topics", titles.at((i + 1) % 5)},
                {"Rating", i % 5}, {"MorvaneID", i % 3 == 0 ? QVariant() : QVariant(i)}});
            collection.addSermon({{"Title", titles.at(i % 5)}, {"Morv-serm-ID", i % 4 == 0 ? 0 : i}});
            collection.addTopic(titles.at(i % 5));
        }
        QTemporaryDir dir;
        const QString file = static_cast<const TestDatabase &>(collection).write(dir, QStringLiteral("writes.mdb"));
        const QString server = serverCopyOf(file);
        int touched[2] = {0, 0};
        int n = 0;
        for (const QString &where : {file, server}) {
            EngineDatabase db;
            db.open(where);
            touched[n++] = db.execute(jet);
        }
        QCOMPARE(touched[1], touched[0]);
        for (const char *table : {"Illustrations", "Sermons", "tblIllTopics"}) {
            const QString all = QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(table));
            const QString order = QLatin1String(table) == QLatin1String("tblIllTopics")
                ? QStringLiteral(" ORDER BY [Name]")
                : QLatin1String(table) == QLatin1String("Sermons") ? QStringLiteral(" ORDER BY [SermAuto]")
                                                                   : QStringLiteral(" ORDER BY [Number]");
            QCOMPARE(queryFile(server, all + order), queryFile(file, all + order));
        }
    }

    // A large result opens with its exact count and the keys of its first pages; a later row, a bookmark and a
    // delete read the rest of the keys, and every row is where the file has it.
    void largeResultReadsTheRestOfItsKeysWhenNeeded()
    {
        TestCollection collection;
        for (int i = 0; i < 3000; ++i)
            collection.addIllustration({{"Title", QStringLiteral("t%1").arg(2999 - i, 4, 10, QLatin1Char('0'))}});
        QTemporaryDir dir;
        const QString file = static_cast<const TestDatabase &>(collection).write(dir, QStringLiteral("large.mdb"));
        const QString server = serverCopyOf(file);
        for (const QStringList &sort : {QStringList(), QStringList {"[Title]"}}) {
            TDaoDatabase onFile;
            TDaoDatabase onServer;
            TDaoTable a;
            TDaoTable b;
            for (auto [db, table, where] : {std::tuple {&onFile, &a, file}, std::tuple {&onServer, &b, server}}) {
                db->F_Set_Database(where);
                db->Open();
                table->setDatabase(db);
                table->setSortedBy(sort);
                table->F_Set_TableName(QStringLiteral("Illustrations"));
                table->Open();
            }
            QCOMPARE(b.RecordCount(), a.RecordCount());
            for (const int row : {2998, 0, 2500, 2048, 2047}) {
                a.moveToRow(row);
                b.moveToRow(row);
                QCOMPARE(b.FieldByName(QStringLiteral("Title")).AsString(),
                    a.FieldByName(QStringLiteral("Title")).AsString());
            }
            b.moveToRow(2500);
            a.moveToRow(2500);
            const TBookmark mark = b.Bookmark();
            b.Delete();
            a.Delete();
            QCOMPARE(b.RecordCount(), a.RecordCount());
            QCOMPARE(b.BookmarkValid(mark), false);
            b.moveToRow(2500);
            a.moveToRow(2500);
            QCOMPARE(
                b.FieldByName(QStringLiteral("Title")).AsString(), a.FieldByName(QStringLiteral("Title")).AsString());
        }
    }

    // A supplement's table is linked as a temporary copy on the server: the import's statements read it as they
    // read the link on the file, and it goes with DeleteTable or with the transaction it was made in.
    void linkedTableFromAFile()
    {
        QTemporaryDir dir;
        TestSupplement supplement;
        supplement.addSourceRow(QStringLiteral("NewIll"), RecordKind::Illustrations,
            {{"MorvaneID", 41}, {"Title", "Gr\u00c2CE"}, {"Entered", QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9))}});
        supplement.addSourceRow(
            QStringLiteral("NewIll"), RecordKind::Illustrations, {{"MorvaneID", 42}, {"Title", "hope"}});
        const QString file = supplement.write(dir);
        const QString server = serverCopyOf(TestCollection().addIllustration({{"MorvaneID", 42}}).write(dir));
        EngineDatabase db;
        db.open(server);
        db.linkExternalTable(QStringLiteral("NewIll"), file, QStringLiteral("newill"));
        QVERIFY(db.isLinkedTable(QStringLiteral("NewIll")));
        QVERIFY(db.tableNames().contains(QStringLiteral("NewIll")));
        QCOMPARE(db.execute(QStringLiteral("INSERT INTO [Illustrations] ([MorvaneID], [Title], [Entered]) SELECT "
                                           "[MorvaneID], [Title], [Entered] FROM [NewIll] WHERE [NewIll].[MorvaneID] "
                                           "NOT IN (SELECT [Illustrations].[MorvaneID] FROM [NewIll] INNER JOIN "
                                           "[Illustrations] ON [NewIll].[MorvaneID]=[Illustrations].[MorvaneID])")),
            1);
        EngineStatement added
            = db.prepareJet(QStringLiteral("SELECT [Entered] FROM [Illustrations] WHERE [Title] = \"gr\u00e2ce\""));
        QVERIFY(added.step());
        QCOMPARE(added.text(0), QStringLiteral("2020-05-06 07:08:09"));
        db.deleteTable(QStringLiteral("NewIll"));
        QVERIFY(!db.tableNames().contains(QStringLiteral("NewIll")));
        {
            EngineTransaction transaction(db);
            db.linkExternalTable(QStringLiteral("NewIll"), file, QStringLiteral("NewIll"));
        }
        QVERIFY(!db.isLinkedTable(QStringLiteral("NewIll")));
        QVERIFY(!db.tableNames().contains(QStringLiteral("NewIll")));
    }

    // The file's own maintenance is refused on a server with a reason, not attempted.
    void fileMaintenanceIsRefused()
    {
        ScriptedServerPrompts prompts;
        EngineDatabase db;
        db.setServerPrompts(&prompts);
        db.open(createServerDatabase());
        QTemporaryDir dir;
        QCOMPARE(errorOf([&] { backupDatabase(db, dir.filePath(QStringLiteral("copy.mdb"))); }),
            QStringLiteral("Unable to backup database to '%1': the collection is on a database server, which has no "
                           "pages to copy as a file")
                .arg(dir.filePath(QStringLiteral("copy.mdb"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("copy.mdb"))));
    }

    // A connection that the server or the network ended is told in a person's words: what happened, that the edit
    // is kept, and how to go on; libpq's own text only where no plainer reason is known.
    void lostConnectionIsToldPlainly_data()
    {
        QTest::addColumn<QString>("libpq");
        QTest::addColumn<int>("loss");
        QTest::addColumn<QString>("message");
        const QString lost = QStringLiteral("The connection to the database 'vessa' on server 'church' was lost: ");
        const QString kept = QStringLiteral(" An edit not yet saved is kept in the form.");
        const QString again = QStringLiteral(" Give the command again: NUV connects anew, and saves the edit or says "
                                             "that another desk changed the record meanwhile.");
        QTest::newRow("server restarted")
            << "FATAL:  terminating connection due to administrator command\nserver closed the connection "
               "unexpectedly\n\tThis probably means the server terminated abnormally\n"
            << int(ConnectionLoss::Dropped) << lost + "the server was stopped or restarted." + kept + again;
        QTest::newRow("network dropped in a transaction")
            << "could not receive data from server: Connection reset by peer\n"
            << int(ConnectionLoss::WorkUndone)
            << lost
                + "the network between this computer and the server dropped it. The server undoes what the command "
                  "had begun and not yet finished, so nothing of it is half done."
                + kept + " Give the command again: NUV connects anew.";
        QTest::newRow("closed without a word")
            << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n"
            << int(ConnectionLoss::Dropped) << lost + "the server closed it, perhaps to restart." + kept + again;
        QTest::newRow("a reason of its own")
            << "FATAL:  terminating connection due to conflict with recovery\nDETAIL:  User query might have needed "
               "to see row versions that must be removed.\n"
            << int(ConnectionLoss::Dropped)
            << lost
                + "the server or the network ended it (the server said: terminating connection due to conflict "
                  "with recovery)."
                + kept + again;
        QTest::newRow("still down")
            << "connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: No such file or "
               "directory\n\tIs the server running locally and accepting connections on that socket?\n"
            << int(ConnectionLoss::NotBack)
            << "The connection to the database 'vessa' on server 'church' was lost, and connecting again failed: the "
               "server does not answer; check that it is running and that the address is right."
                + kept + " Give the command again once the server is back.";
    }

    void lostConnectionIsToldPlainly()
    {
        QFETCH(QString, libpq);
        QFETCH(int, loss);
        QTEST(lostConnectionText(QStringLiteral("database 'vessa' on server 'church'"), libpq, ConnectionLoss(loss)),
            "message");
    }

    // The server ends a desk's connection: the statement says so, a transaction under way is undone whole, and the
    // next command connects again.
    void aConnectionTheServerEndsConnectsAgain()
    {
        QTemporaryDir dir;
        const QString address = serverCopyOf(TestCollection().write(dir));
        EngineDatabase db;
        db.open(address);
        ServerConnection admin;
        admin.open(address, nullptr, false, false);
        // Waits until the desk's server process has ended.
        const auto endDesksConnection = [&] {
            const ServerResult ended = admin.run(
                QStringLiteral("SELECT pg_terminate_backend($1, 60000)"), {PQbackendPID(db.server()->handle())});
            QCOMPARE(QByteArray(PQgetvalue(ended.get(), 0, 0)), QByteArray("t"));
        };
        const QString insert = QStringLiteral("INSERT INTO [Illustrations] ([Title]) VALUES ('%1')");
        const QString restarted
            = QStringLiteral("The connection to the %1 was lost: the server was stopped or restarted.")
                  .arg(db.server()->where());

        endDesksConnection();
        const QString dropped = errorOf([&] { db.execute(insert.arg(QStringLiteral("Lost"))); });
        QVERIFY2(dropped.startsWith(restarted), qPrintable(dropped));
        QVERIFY2(dropped.contains(QStringLiteral("An edit not yet saved is kept in the form.")), qPrintable(dropped));
        QVERIFY2(!dropped.contains(QStringLiteral("FATAL")), qPrintable(dropped));
        db.execute(insert.arg(QStringLiteral("After")));

        db.beginTransaction();
        db.execute(insert.arg(QStringLiteral("Undone")));
        endDesksConnection();
        const QString undone = errorOf([&] { db.execute(insert.arg(QStringLiteral("Lost"))); });
        QVERIFY2(undone.startsWith(restarted), qPrintable(undone));
        QVERIFY2(undone.contains(QStringLiteral("The server undoes what the command had begun")), qPrintable(undone));
        db.rollback();
        db.execute(insert.arg(QStringLiteral("Again")));
        QCOMPARE(queryServer(address, QStringLiteral("SELECT Title FROM Illustrations ORDER BY Number")),
            (QList<QVariantList> {{QStringLiteral("After")}, {QStringLiteral("Again")}}));
    }

    // Esc stops a long statement on the server: the engine's interrupt cancels it there.
    void interruptCancelsAStatement()
    {
        ScriptedServerPrompts prompts;
        EngineDatabase db;
        db.setServerPrompts(&prompts);
        db.open(createServerDatabase());
        QString failure;
        QThread *worker = QThread::create([&] {
            try {
                EngineStatement statement = db.prepare(QStringLiteral("SELECT pg_sleep(600)"));
                statement.step();
            } catch (const EEngineError &e) {
                failure = e.message();
            }
        });
        worker->start();
        // The cancel is repeated until it reaches the statement, which may not have begun at the first.
        while (!worker->wait(20))
            db.interrupt();
        delete worker;
        QCOMPARE(failure, QStringLiteral("interrupted"));
        EngineStatement after = db.prepare(QStringLiteral("SELECT 1"));
        QVERIFY(after.step());
    }
};

QTEST_GUILESS_MAIN(TestServerEngine)
#include "tst_serverengine.moc"

#include "store/tdaotable.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList captured;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    captured.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + message);
}

// Opens a dataset over a small collection with the given logging rules and returns what the store logged.
QStringList storeLinesWith(const QString &rules)
{
    QTemporaryDir dir;
    TestCollection collection;
    collection.addIllustration({{"Title", "Grace at dinner"}});
    TDaoDatabase db;
    db.F_Set_Database(collection.write(dir));
    QLoggingCategory::setFilterRules(rules);
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    db.Open();
    TDaoTable table;
    table.setObjectName(QStringLiteral("TableIllustrations"));
    table.setDatabase(&db);
    table.SQL().Add(QStringLiteral("SELECT * FROM Illustrations WHERE Title Like \"*grace*\""));
    table.Open();
    table.Close();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    return captured.filter(QStringLiteral("nuv.store: "));
}

} // namespace

// The debug lines are for whoever looks into the program; its users see none unless they ask for them.
class TestLogging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeIsQuietByDefault()
    {
        if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
            QSKIP("QT_LOGGING_RULES is set, and it decides over the default");
        QCOMPARE(storeLinesWith(QString()), QStringList());
    }

    void storeShowsTheStatementItsTranslationAndTheDataset()
    {
        const QString lines = storeLinesWith(QStringLiteral("nuv.store.debug=true")).join(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("Title Like \"*grace*\"")), qPrintable(lines));
        // The server's translation binds the pattern; the file's writes it.
        QVERIFY2(lines.contains(testsOnServer() ? QStringLiteral("nuv_fold(\"Title\") LIKE $1")
                                                : QStringLiteral("LIKE '%grace%'")),
            qPrintable(lines));
        QVERIFY2(lines.contains(QStringLiteral("dataset TableIllustrations open, 1 records")), qPrintable(lines));
        QVERIFY2(lines.contains(QStringLiteral("dataset TableIllustrations closed")), qPrintable(lines));
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"

#pragma once

#include "platform/prompts.h"
#include "records/recordclipboard.h"
#include "records/recordrenderer.h"
#include "records/recordtextoutput.h"
#include "search/searchresults.h"
#include "search/searchrunner.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/nullmainwindowservices.h"
#include "support/scriptedprompts.h"
#include "support/testcollection.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The main window as the maintenance commands and the export see it: the open collection, the two
// result datasets with their selections, the real record renderer and record clipboard, and OpenDatabase
// reconnecting the collection. The scripted prompts are installed for the host's lifetime.
class MaintHost : public NullMainWindowServices, public SearchRunner, public SearchResults
{
public:
    explicit MaintHost(const TestCollection &collection)
    {
        path = collection.write(dir);
        db.F_Set_Database(path);
        db.Open();
        for (TDaoTable *table : {&TableIllustrations, &TableSermons})
            table->setDatabase(&db);
        for (RecordKind k : {RecordKind::Illustrations, RecordKind::Sermons})
            renderer.setResults(
                k, [this, k] { return resultDataset(k); }, [this, k] { return selectedRows(k); });
    }
    ~MaintHost() override { closeResults(); }

    // Opens every record of a kind, in key order, as the result page shown.
    void search(RecordKind k, const QString &where = QString())
    {
        TDaoTable &table = *resultDataset(k);
        table.Close();
        table.SQL().Clear();
        table.SQL().Add((k == RecordKind::Illustrations ? QStringLiteral("SELECT * FROM [Illustrations]")
                                                        : QStringLiteral("SELECT * FROM [Sermons]"))
            + where);
        table.Open();
        shown = k;
    }
    // Moves the kind's results to the row and checks it, as a click on its indicator does.
    void check(RecordKind k, int row)
    {
        TDaoTable &table = *resultDataset(k);
        table.moveToRow(row);
        selected[int(k)].append(table.Bookmark());
    }
    // Copies the current record of the kind's results onto the record clipboard.
    void copyRecord(RecordKind k)
    {
        shown = k;
        clipboard.ToolBtnCopyClick();
    }

    TDaoTable *resultDataset(RecordKind k) const override
    {
        return const_cast<TDaoTable *>(k == RecordKind::Illustrations ? &TableIllustrations : &TableSermons);
    }
    QList<TBookmark> selectedRows(RecordKind k) const override { return selected[int(k)]; }
    RecordKind shownResultKind() const override { return shown; }
    void closeResults() override
    {
        ++resultsClosed;
        TableIllustrations.Close();
        TableSermons.Close();
    }

    bool OpenDatabase(const QString &file) override
    {
        reconnections.append(file);
        db.Close();
        db.F_Set_Database(file);
        db.Open();
        return true;
    }
    RecordKind chosenKind() const override { return shown; }
    void chooseKind(RecordKind k) override { shown = k; }
    SearchCriteriaValues criteria() const override { return {}; }
    void setCriteria(const SearchCriteriaValues &) override { }
    void RunSearchClick() override { }
    void setPendingValue(int, const PendingValue &) override { }
    void ExecuteSearch(RecordKind, const QString &) override { }
    void SetResultsViewType(int) override { }
    bool findPassage(const QString &) override { return false; }
    std::optional<QString> shownPassage() const override { return std::nullopt; }

    QList<QVariantList> rows(const QString &sql) const { return queryFile(path, sql); }

    ScriptedPrompts scripted;
    PromptsScope scope {scripted};
    QTemporaryDir dir;
    QString path;
    TDaoDatabase db;
    TDaoTable TableIllustrations;
    TDaoTable TableSermons;
    RecordRenderer renderer;
    RecordClipboard clipboard {*this, renderer};
    RecordTextOutput output {renderer, clipboard};
    QList<TBookmark> selected[2];
    RecordKind shown = RecordKind::Illustrations;
    int resultsClosed = 0;
    QStringList reconnections;
};

// Three illustrations and two sermons with plain and rich bodies, dates and nulls, and three topics.
inline TestCollection smallCollection()
{
    TestCollection c;
    c.addIllustration({{QStringLiteral("Title"), QStringLiteral("Cat")},
        {QStringLiteral("Topics"), QStringLiteral("Pets")},
        {QStringLiteral("Illustration"), QStringLiteral("A cat sat on the mat.")}, {QStringLiteral("MorvaneID"), 11},
        {QStringLiteral("Entered"), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))}});
    c.addIllustration({{QStringLiteral("Title"), QStringLiteral("Dog")},
        {QStringLiteral("Illustration"), QStringLiteral("{\\rtf1\\ansi {\\b Bold} dog\\par}")},
        {QStringLiteral("MorvaneID"), 12}, {QStringLiteral("Author"), QVariant()}});
    c.addIllustration({{QStringLiteral("Title"), QStringLiteral("Eel")},
        {QStringLiteral("Illustration"), QStringLiteral("Slippery \u00e9l\u00e8ve")}, {QStringLiteral("MorvaneID"), 13},
        {QStringLiteral("Rating"), 4}});
    c.addSermon(
        {{QStringLiteral("Title"), QStringLiteral("Grace")}, {QStringLiteral("Sermon"), QStringLiteral("By grace.")},
            {QStringLiteral("DatePreached"), QDate(1999, 12, 31)}});
    c.addSermon(
        {{QStringLiteral("Title"), QStringLiteral("Hope")}, {QStringLiteral("Sermon"), QStringLiteral("In hope.")}});
    c.addTopic(QStringLiteral("Pets"));
    c.addTopic(QStringLiteral("Water"));
    c.addTopic(QStringLiteral("Work"));
    return c;
}

inline qint64 countRows(const QString &file, const QString &table)
{
    return queryFile(file, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).value(0).value(0).toLongLong();
}

// Files in a folder besides the ones named, e.g. temporary files left behind.
inline QStringList strayFiles(const QString &folder, const QStringList &expected)
{
    QStringList stray = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : expected)
        stray.removeAll(name);
    return stray;
}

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

#include <QTemporaryDir>

#include <functional>

// The main window and the search as the feature folders see them, over a collection written to a temporary
// folder: the open connection, the two result datasets with their checked rows, the real record renderer,
// record clipboard and record text, ExecuteSearch opening its statement in the dataset of the kind, and
// OpenDatabase reconnecting. The scripted prompts are installed for the host's lifetime.
class MainWindowHost : public NullMainWindowServices, public SearchRunner, public SearchResults
{
public:
    explicit MainWindowHost(const TestCollection &collection)
    {
        path = collection.write(dir);
        db.F_Set_Database(path);
        db.Open();
        TableIllustrations.setObjectName(QStringLiteral("TableIllustrations"));
        TableSermons.setObjectName(QStringLiteral("TableSermons"));
        for (RecordKind k : kRecordKinds) {
            table(k).setDatabase(&db);
            renderer.setResults(
                k, [this, k] { return resultDataset(k); }, [this, k] { return selectedRows(k); });
        }
    }
    ~MainWindowHost() override { closeResults(); }

    TDaoTable &table(RecordKind k) { return *tables[int(k)]; }

    // Opens every record of the kind in key order, or those the WHERE clause keeps, as a search does.
    void search(RecordKind k, const QString &where = QString())
    {
        ExecuteSearch(k,
            (k == RecordKind::Illustrations ? QStringLiteral("SELECT * FROM [Illustrations]")
                                            : QStringLiteral("SELECT * FROM [Sermons]"))
                + where);
    }
    // Moves the kind's results to the row and checks it, as a click on its indicator does.
    void check(RecordKind k, int row)
    {
        table(k).moveToRow(row);
        selected[int(k)].append(table(k).Bookmark());
    }
    // Copies the current record of the kind's results onto the record clipboard.
    void copyRecord(RecordKind k)
    {
        shown = k;
        chosen = k;
        clipboard.ToolBtnCopyClick();
    }
    QList<QVariantList> rows(const QString &sql) const { return queryFile(path, sql); }

    RecordKind chosenKind() const override { return chosen; }
    void chooseKind(RecordKind k) override { chosen = k; }
    SearchCriteriaValues criteria() const override { return {}; }
    void setCriteria(const SearchCriteriaValues &) override { }
    void RunSearchClick() override { }
    void setPendingValue(int, const PendingValue &) override { }
    void ExecuteSearch(RecordKind k, const QString &statement) override
    {
        searches.append(statement);
        TDaoTable &d = table(k);
        d.Close();
        d.SQL().Clear();
        d.SQL().Add(statement);
        d.Open();
        shown = k;
        chosen = k;
        EnableRecordCommands();
    }
    void SetResultsViewType(int viewType) override { viewTypes.append(viewType); }
    bool findPassage(const QString &) override { return false; }
    std::optional<QString> shownPassage() const override { return std::nullopt; }

    TDaoTable *resultDataset(RecordKind k) const override { return tables[int(k)]; }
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
    void EnableRecordCommands() override
    {
        if (enableRecordCommands)
            enableRecordCommands();
    }
    int manualStartId() const override { return startId; }
    QFont memoFont() const override { return font; }
    void setMemoFont(const QFont &f) override { font = f; }

    ScriptedPrompts scripted;
    PromptsScope scope {scripted};
    QTemporaryDir dir;
    QString path;
    TDaoDatabase db;
    TDaoTable TableIllustrations;
    TDaoTable TableSermons;
    TDaoTable *const tables[2] = {&TableIllustrations, &TableSermons};
    RecordRenderer renderer;
    RecordClipboard clipboard {*this, renderer};
    RecordTextOutput output {renderer, clipboard};
    // The checked rows of each kind's results.
    QList<TBookmark> selected[2];

    RecordKind shown = RecordKind::Illustrations;
    RecordKind chosen = RecordKind::Illustrations;
    int startId = 1000000;
    QFont font;
    // What the host was asked to do.
    QStringList searches;
    QList<int> viewTypes;
    QStringList reconnections;
    int resultsClosed = 0;
    std::function<void()> enableRecordCommands;
};

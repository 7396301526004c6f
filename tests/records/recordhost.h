#pragma once

#include "records/recordclipboard.h"
#include "records/recordrenderer.h"
#include "records/recordtextoutput.h"
#include "search/searchresults.h"
#include "search/searchrunner.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/nullmainwindowservices.h"
#include "support/testcollection.h"

#include <QTemporaryDir>

#include <functional>

// The main window and the search as the record commands see them: the connection, the two result datasets and
// the entry points, with ExecuteSearch opening its statement in the dataset of the kind.
class RecordHost : public NullMainWindowServices, public SearchRunner, public SearchResults
{
public:
    explicit RecordHost(const TestCollection &collection)
    {
        path = collection.write(dir);
        db.F_Set_Database(path);
        db.Open();
        TableIllustrations.setObjectName(QStringLiteral("TableIllustrations"));
        TableSermons.setObjectName(QStringLiteral("TableSermons"));
        TableIllustrations.setDatabase(&db);
        TableSermons.setDatabase(&db);
        renderer.setResults(
            RecordKind::Illustrations, [this] { return &TableIllustrations; },
            [this] { return selectedIllustrations; });
        renderer.setResults(
            RecordKind::Sermons, [this] { return &TableSermons; }, [this] { return selectedSermons; });
    }
    ~RecordHost() override
    {
        TableIllustrations.Close();
        TableSermons.Close();
    }

    TDaoTable &table(RecordKind k) { return k == RecordKind::Illustrations ? TableIllustrations : TableSermons; }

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
        kind = k;
        chosen = k;
        EnableRecordCommands();
    }
    void SetResultsViewType(int viewType) override { viewTypes.append(viewType); }
    bool findPassage(const QString &) override { return false; }
    std::optional<QString> shownPassage() const override { return std::nullopt; }

    TDaoTable *resultDataset(RecordKind k) const override
    {
        return k == RecordKind::Illustrations ? tables[0] : tables[1];
    }
    QList<TBookmark> selectedRows(RecordKind k) const override
    {
        return k == RecordKind::Illustrations ? selectedIllustrations : selectedSermons;
    }
    RecordKind shownResultKind() const override { return kind; }
    void closeResults() override
    {
        TableIllustrations.Close();
        TableSermons.Close();
    }

    void EnableRecordCommands() override
    {
        if (enableRecordCommands)
            enableRecordCommands();
    }
    int manualStartId() const override { return startId; }
    QFont memoFont() const override { return font; }
    void setMemoFont(const QFont &f) override { font = f; }

    void openAll(RecordKind k)
    {
        ExecuteSearch(k,
            k == RecordKind::Illustrations ? QStringLiteral("SELECT * FROM [Illustrations]")
                                           : QStringLiteral("SELECT * FROM [Sermons]"));
    }

    QTemporaryDir dir;
    QString path;
    TDaoDatabase db;
    TDaoTable TableIllustrations;
    TDaoTable TableSermons;
    TDaoTable *const tables[2] = {&TableIllustrations, &TableSermons};
    RecordRenderer renderer;
    RecordClipboard clipboard {*this, renderer};
    RecordTextOutput output {renderer, clipboard};
    QList<TBookmark> selectedIllustrations;
    QList<TBookmark> selectedSermons;

    RecordKind kind = RecordKind::Illustrations;
    RecordKind chosen = RecordKind::Illustrations;
    int startId = 1000000;
    QFont font;
    QStringList searches;
    QList<int> viewTypes;
    std::function<void()> enableRecordCommands;
};

#pragma once

#include "records/recordclipboard.h"
#include "records/recordrenderer.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/nullmainwindowservices.h"
#include "support/testcollection.h"

#include <QTemporaryDir>

#include <functional>

// The main window as the record commands see it: the connection, the two result datasets and the
// entry points, with ExecuteSearch opening its statement in the dataset of the table type.
class RecordHost : public NullMainWindowServices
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
        setMainWindowServices(this);
    }
    ~RecordHost() override
    {
        setMainWindowServices(nullptr);
        TableIllustrations.Close();
        TableSermons.Close();
    }

    TDaoTable &table(int tableType) { return tableType == 0 ? TableIllustrations : TableSermons; }

    void ExecuteSearch(int tableType, const QString &statement) override
    {
        searches.append(statement);
        TDaoTable &d = table(tableType);
        d.Close();
        d.SQL().Clear();
        d.SQL().Add(statement);
        d.Open();
        kind = RecordKind(tableType);
        chosenType = tableType;
        EnableRecordCommands();
    }
    void EnableRecordCommands() override
    {
        if (enableRecordCommands)
            enableRecordCommands();
    }
    void SetResultsViewType(int viewType) override { viewTypes.append(viewType); }
    RecordKind currentRecordKind() const override { return kind; }
    int chosenTableType() const override { return chosenType; }
    int manualStartId() const override { return startId; }
    QFont memoFont() const override { return font; }
    void setMemoFont(const QFont &f) override { font = f; }
    int RenderAllIllustrations() override { return renderer.RenderAllIllustrations(); }
    int RenderAllSermons() override { return renderer.RenderAllSermons(); }
    int RenderSelectedIllustrations() override { return renderer.RenderSelectedIllustrations(); }
    int RenderSelectedSermons() override { return renderer.RenderSelectedSermons(); }
    QTextDocument *renderBuffer() override { return renderer.renderBuffer(); }
    int clipboardCount() const override { return clipboard.count(); }
    const QTextDocument *recordClipboard() const override { return &clipboard.document(); }

    void openAll(int tableType)
    {
        ExecuteSearch(tableType,
            tableType == 0 ? QStringLiteral("SELECT * FROM [Illustrations]")
                           : QStringLiteral("SELECT * FROM [Sermons]"));
    }

    QTemporaryDir dir;
    QString path;
    TDaoDatabase db;
    TDaoTable TableIllustrations;
    TDaoTable TableSermons;
    RecordRenderer renderer;
    RecordClipboard clipboard {*this, renderer};
    QList<TBookmark> selectedIllustrations;
    QList<TBookmark> selectedSermons;

    RecordKind kind = RecordKind::Illustrations;
    int chosenType = 0;
    int startId = 1000000;
    QFont font;
    QStringList searches;
    QList<int> viewTypes;
    std::function<void()> enableRecordCommands;
};

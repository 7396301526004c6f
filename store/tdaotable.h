#pragma once

#include "daodatalink.h"
#include "daoparams.h"
#include "schema.h"
#include "tbookmark.h"
#include "tdaodatabase.h"

#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class DaoRecordset;
class TDaoTable;

// A field of an open dataset, reading and writing the current record.
class TField
{
public:
    TField(TDaoTable *table, int index)
        : m_table(table)
        , m_index(index)
    { }
    TDaoTable &DataSet() const { return *m_table; }
    int Index() const { return m_index; }
    QString FieldName() const;
    ColumnKind kind() const;
    // Computed columns, auto-number keys and every field of a read-only result.
    bool ReadOnly() const;

    QVariant Value() const;
    void setValue(const QVariant &value);
    bool IsNull() const { return Value().isNull(); }
    void Clear() { setValue(QVariant()); }
    QString AsString() const;
    void setAsString(const QString &text);
    int AsInteger() const { return Value().toInt(); }
    void setAsInteger(int value) { setValue(value); }
    void setAsDateTime(const QDateTime &value) { setValue(value); }
    // The value as a control shows it (dates in the user's locale).
    QString DisplayText() const;

private:
    TDaoTable *m_table;
    int m_index;
};

// The SQL property: statement lines edited in place. Every change rebuilds the owner's parameters.
class TSQLLines
{
public:
    void Clear();
    void Add(const QString &line);
    int Count() const { return int(m_lines.size()); }
    QString Text() const { return m_lines.join(QLatin1Char('\n')); }
    QStringList lines() const { return m_lines; }

private:
    friend class TDaoTable;
    explicit TSQLLines(TDaoTable *owner)
        : m_owner(owner)
    { }
    TDaoTable *m_owner;
    QStringList m_lines;
};

// The dataset: a scrollable, editable cursor over one table or one SQL statement on a connection.
// It follows the toolkit's dataset rules: states, Bof/Eof, posting a pending edit before any move, and
// the events below. A select over one table is keyset-driven (see DaoRecordset); any other statement is
// read whole and read-only. Component errors are EDatabaseError with the component's texts; engine
// errors propagate and leave the dataset as it was.
class TDaoTable : public QObject, public DaoDatasetLink
{
    Q_OBJECT

public:
    using DataSetNotifyEvent = std::function<void(TDaoTable &)>;

    explicit TDaoTable(QObject *parent = nullptr);
    ~TDaoTable() override;

    // Source and shape; see the source rules in the setters.
    TDaoDatabase *Database() const { return m_database; }
    void setDatabase(TDaoDatabase *database);
    QString TableName() const { return m_tableName; }
    void F_Set_TableName(const QString &name);
    TSQLLines &SQL() { return m_sql; }
    const TSQLLines &SQL() const { return m_sql; }
    // Assigning a whole non-empty list clears TableName, the stored-query name and the field definitions.
    void setSQL(const QStringList &lines);
    QString QueryDefName() const { return m_queryDefName; }
    void setQueryDefName(const QString &name);
    TParams &Params() { return m_params; }
    void setParamCheck(bool on);
    QStringList SortedBy() const { return m_sortedBy; }
    void setSortedBy(const QStringList &entries) { m_sortedBy = entries; }
    QString SortedByText() const { return m_sortedByText; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    // Names of the fields read at the last open; kept after closing until the source changes.
    QStringList FieldDefs() const { return m_fieldDefs; }

    // Opening and closing.
    bool Active() const { return m_state != TDataSetState::dsInactive; }
    void setActive(bool active);
    void Open() { setActive(true); }
    void Close() { setActive(false); }
    // Runs a reading of a result to its end, on whatever thread it likes, and returns when it has finished.
    using ResultReader = std::function<void(const std::function<void()> &read)>;
    // Opens as Open() does, with the reading of the result (the long part: the engine finds its rows) handed
    // to `reader`; the dataset is made open on the calling thread afterwards. A reading that fails (also
    // one stopped by the engine's interrupt()) throws here and leaves the dataset closed.
    void OpenReadingWith(const ResultReader &reader);
    TDataSetState State() const { return m_state; }
    // The statement the engine gets: the source with every parameter replaced by its literal.
    QString composedStatement() const;

    // The cursor.
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const;
    int RecordCount() const;
    // Position of the current record from 0; -1 when there is none. A pending insertion stands after
    // the last record (at RecordCount()).
    int currentRow() const { return m_row; }
    bool Modified() const { return m_modified; }
    bool CanModify() const;
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    // Makes the record at `row` current, as a click on a grid row does.
    void moveToRow(int row);

    // Fields of the open dataset.
    int FieldCount() const { return int(m_fields.size()); }
    TField &Fields(int index) { return *m_fields.at(index); }
    TField *FindField(const QString &name);
    // Throws "Field 'name' not found".
    TField &FieldByName(const QString &name);
    QVariant GetFieldValue(const QString &name) { return FieldByName(name).Value(); }
    void SetFieldValue(const QString &name, const QVariant &value) { FieldByName(name).setValue(value); }
    // The value of field `field` at `row`, read through the cache without moving the cursor; a pending
    // edit or insertion shows its own values.
    QVariant valueAt(int row, int field);
    QString displayTextAt(int row, int field);
    // A read-only stream over the bytes of a field of the current record (text as UTF-8).
    std::unique_ptr<QIODevice> CreateBlobStream(const QString &fieldName);

    // Editing.
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Runs the composed statement on the connection; returns the rows it touched.
    int ExecuteSQL();
    int RowsAffected() const { return m_rowsAffected; }
    void EmptyTable();
    void Sort();
    // Reads the result again, so that records other desks added or deleted show too, and stays on the same
    // record; when that one is gone, on the record now at its position. A pending edit is posted first, as a move
    // posts it.
    void Refresh();
    // Sorts as Sort() does, with the reading of the result in its new order handed to `reader`. A reading that
    // fails (also one stopped by the engine's interrupt()) throws here and leaves the rows in their old order.
    void SortReadingWith(const ResultReader &reader);

    // Bookmarks.
    TBookmark Bookmark() const;
    void GotoBookmark(const TBookmark &bookmark);
    bool BookmarkValid(const TBookmark &bookmark) const;
    int CompareBookmarks(const TBookmark &a, const TBookmark &b) const;
    TBookmark bookmarkAt(int row) const;
    // Position of the record a bookmark identifies, or -1.
    int rowOfBookmark(const TBookmark &bookmark) const;

    // Notifications to data sources; DisableControls suspends them until the matching EnableControls.
    void addDataLink(DaoDataLink *link);
    void removeDataLink(DaoDataLink *link);
    void DisableControls() { ++m_disableCount; }
    void EnableControls();

    // Events, with the toolkit's dataset semantics. A BeforePost handler aborts the post by throwing; the
    // exception leaves Post (and the move that caused it) and the dataset keeps its state.
    DataSetNotifyEvent AfterScroll;
    DataSetNotifyEvent BeforePost;
    DataSetNotifyEvent AfterPost;
    DataSetNotifyEvent AfterEdit;
    DataSetNotifyEvent AfterCancel;

    void connectionClosing() override;

private:
    friend class TField;
    friend class TSQLLines;

    void sqlChanged();
    void openCursor();
    void installRecordset(std::unique_ptr<DaoRecordset> recordset);
    void closeCursor();
    std::unique_ptr<DaoRecordset> openRecordset() const;
    std::unique_ptr<DaoRecordset> readRecordset(const ResultReader &reader) const;
    QString sourceStatement() const;
    void checkActive() const;
    void checkCanModify() const;
    void checkBrowseMode();
    void updateRecord();
    void beginInsert();
    void setState(TDataSetState state);
    void scrolled();
    void notify(DataEvent event, qint64 info = 0);
    void fire(const DataSetNotifyEvent &event);
    [[noreturn]] void error(const QString &message) const;

    QVariant fieldValue(int field);
    void setFieldValue(int field, const QVariant &value);

    TDaoDatabase *m_database = nullptr;
    bool m_registered = false;
    QString m_tableName;
    TSQLLines m_sql {this};
    QString m_queryDefName;
    TParams m_params;
    bool m_paramCheck = true;
    QStringList m_sortedBy;
    QString m_sortedByText;
    bool m_readOnly = false;
    QStringList m_fieldDefs;
    int m_rowsAffected = 0;

    TDataSetState m_state = TDataSetState::dsInactive;
    std::unique_ptr<DaoRecordset> m_recordset;
    std::vector<std::unique_ptr<TField>> m_fields;
    int m_row = -1;
    int m_rowBeforeInsert = -1;
    bool m_bof = true;
    bool m_eof = true;
    QVariantList m_buffer;
    std::vector<bool> m_changed;
    bool m_modified = false;

    std::vector<DaoDataLink *> m_links;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
};

// DisableControls for the guard's lifetime, EnableControls on every way out: a walk over many records that
// bound controls follow once, to where it ends.
class TDaoControlsDisabled
{
public:
    explicit TDaoControlsDisabled(TDaoTable &table)
        : m_table(table)
    {
        m_table.DisableControls();
    }
    ~TDaoControlsDisabled() { m_table.EnableControls(); }
    TDaoControlsDisabled(const TDaoControlsDisabled &) = delete;
    TDaoControlsDisabled &operator=(const TDaoControlsDisabled &) = delete;

private:
    TDaoTable &m_table;
};

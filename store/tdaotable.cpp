#include "tdaotable.h"

#include "daorecordset.h"
#include "engine.h"
#include "errors.h"
#include "fieldtext.h"
#include "passageindex.h"
#include "selectshape.h"
#include "storelog.h"
#include "textindex.h"

#include <QBuffer>

#include <algorithm>

namespace {

// How the debug lines name a dataset.
QString logName(const TDaoTable &table)
{
    return table.objectName().isEmpty() ? QStringLiteral("(unnamed)") : table.objectName();
}

// The statement of a table or stored query named between brackets; a name that would close the bracket
// is refused rather than spliced.
QString selectAllFrom(const QString &name)
{
    if (name.contains(QLatin1Char(']')))
        throw EDatabaseError(QStringLiteral("TDaoTable.OpenDaoRecordset: Invalid table name \"%1\": a name may not "
                                            "contain \"]\"")
                                 .arg(name));
    return QStringLiteral("SELECT * FROM [") + name + QLatin1Char(']');
}

} // namespace

// --- TField ---

QString TField::FieldName() const
{
    return m_table->m_recordset->fields().at(m_index).name;
}

ColumnKind TField::kind() const
{
    return m_table->m_recordset->fields().at(m_index).kind;
}

bool TField::ReadOnly() const
{
    return m_table->m_recordset->fields().at(m_index).readOnly || !m_table->CanModify();
}

QVariant TField::Value() const
{
    return m_table->fieldValue(m_index);
}

void TField::setValue(const QVariant &value)
{
    m_table->setFieldValue(m_index, value);
}

QString TField::AsString() const
{
    const QVariant value = Value();
    return value.typeId() == QMetaType::QString ? value.toString() : fieldDisplayText(value);
}

void TField::setAsString(const QString &text)
{
    setValue(text);
}

QString TField::DisplayText() const
{
    return fieldDisplayText(Value());
}

// --- TSQLLines ---

void TSQLLines::Clear()
{
    m_lines.clear();
    m_owner->sqlChanged();
}

void TSQLLines::Add(const QString &line)
{
    m_lines.append(line);
    m_owner->sqlChanged();
}

// --- TDaoTable: properties ---

TDaoTable::TDaoTable(QObject *parent)
    : QObject(parent)
{ }

TDaoTable::~TDaoTable()
{
    if (m_registered && m_database)
        m_database->unregisterDataset(this);
}

void TDaoTable::error(const QString &message) const
{
    // The toolkit names the component before its own dataset messages.
    const QString name = objectName();
    throw EDatabaseError(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
}

void TDaoTable::setDatabase(TDaoDatabase *database)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("TDaoTable.F_Set_Database: Cannot set Database while Table is active!"));
    m_database = database;
}

void TDaoTable::F_Set_TableName(const QString &name)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("TDaoTable.F_Set_TableName: Cannot set TableName while Table is active!"));
    m_tableName = name;
    if (name.isEmpty())
        return;
    m_sql.m_lines.clear();
    sqlChanged();
    m_queryDefName.clear();
    m_sortedBy.clear();
    m_fieldDefs.clear();
}

void TDaoTable::setSQL(const QStringList &lines)
{
    m_sql.m_lines = lines;
    if (!lines.isEmpty()) {
        m_tableName.clear();
        m_queryDefName.clear();
        if (!Active())
            m_fieldDefs.clear();
    }
    sqlChanged();
}

void TDaoTable::setQueryDefName(const QString &name)
{
    if (Active())
        throw EDatabaseError(
            QStringLiteral("TDaoTable.F_Set_QueryDefName: Cannot set QueryDefName while Table is active!"));
    m_queryDefName = name;
}

void TDaoTable::setParamCheck(bool on)
{
    m_paramCheck = on;
    sqlChanged();
}

void TDaoTable::sqlChanged()
{
    if (m_paramCheck)
        m_params.rebuildFrom(m_sql.Text());
    else
        m_params.clear();
}

QString TDaoTable::sourceStatement() const
{
    if (m_sql.Count() > 0)
        return m_sql.Text();
    if (!m_tableName.isEmpty())
        return selectAllFrom(m_tableName);
    if (!m_queryDefName.isEmpty())
        return selectAllFrom(m_queryDefName);
    return QString();
}

QString TDaoTable::composedStatement() const
{
    const QString source = sourceStatement();
    return m_paramCheck && m_sql.Count() > 0 ? composeStatement(source, m_params) : source;
}

// --- opening and closing ---

std::unique_ptr<DaoRecordset> TDaoTable::openRecordset() const
{
    if (!m_database)
        throw EDatabaseError(QStringLiteral("TDaoTable.OpenDaoRecordset: Missing Database Property"));
    if (!m_database->Connected())
        throw EDatabaseError(QStringLiteral("TDaoTable.OpenDaoRecordset: Database is NOT connected"));
    if (sourceStatement().trimmed().isEmpty())
        throw EDatabaseError(
            QStringLiteral("TDaoTable.OpenDaoRecordset: Missing TableName or QueryDefName, or SQL is empty!"));
    const bool tableSource = m_sql.Count() == 0 && !m_tableName.isEmpty();
    const QString statement = composedStatement();
    qCDebug(lcStore).noquote() << "dataset" << logName(*this) << "opens:" << statement;
    return m_database->engineDatabase().openRecordset(
        statement, m_sortedBy.isEmpty() ? QString() : sortTextOf(m_sortedBy), tableSource);
}

void TDaoTable::setActive(bool active)
{
    if (active == Active())
        return;
    if (active)
        openCursor();
    else
        closeCursor();
}

std::unique_ptr<DaoRecordset> TDaoTable::readRecordset(const ResultReader &reader) const
{
    std::unique_ptr<DaoRecordset> recordset;
    std::exception_ptr failure;
    reader([&] {
        try {
            recordset = openRecordset();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    if (!recordset)
        throw EDatabaseError(QStringLiteral("TDaoTable.Open: the result was not read"));
    return recordset;
}

void TDaoTable::OpenReadingWith(const ResultReader &reader)
{
    if (Active())
        return;
    installRecordset(readRecordset(reader));
}

void TDaoTable::openCursor()
{
    installRecordset(openRecordset());
}

void TDaoTable::installRecordset(std::unique_ptr<DaoRecordset> recordset)
{
    m_sortedByText = m_sortedBy.isEmpty() ? QString() : sortTextOf(m_sortedBy);
    m_recordset = std::move(recordset);
    m_fields.clear();
    m_fieldDefs.clear();
    for (int i = 0; i < m_recordset->fields().size(); ++i) {
        m_fields.push_back(std::make_unique<TField>(this, i));
        m_fieldDefs.append(m_recordset->fields().at(i).name);
    }
    if (!m_registered) {
        m_database->registerDataset(this);
        m_registered = true;
    }
    m_row = m_recordset->count() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_row < 0;
    m_modified = false;
    m_state = TDataSetState::dsBrowse;
    qCDebug(lcStore).noquote() << "dataset" << logName(*this) << "open," << m_recordset->count() << "records";
    notify(DataEvent::ActiveChange);
    notify(DataEvent::UpdateState);
    notify(DataEvent::DataSetChange);
    if (!IsEmpty())
        fire(AfterScroll);
}

void TDaoTable::closeCursor()
{
    m_state = TDataSetState::dsInactive;
    m_fields.clear();
    m_recordset.reset();
    m_buffer.clear();
    m_changed.clear();
    m_modified = false;
    m_row = -1;
    m_bof = m_eof = true;
    if (m_registered && m_database)
        m_database->unregisterDataset(this);
    m_registered = false;
    qCDebug(lcStore).noquote() << "dataset" << logName(*this) << "closed";
    notify(DataEvent::ActiveChange);
    notify(DataEvent::UpdateState);
}

void TDaoTable::connectionClosing()
{
    // The connection forgets its datasets itself while it closes.
    m_registered = false;
    Close();
}

// --- state helpers ---

void TDaoTable::checkActive() const
{
    if (!Active())
        error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

bool TDaoTable::CanModify() const
{
    return Active() && !m_readOnly && m_recordset->canModify();
}

void TDaoTable::checkCanModify() const
{
    if (!CanModify())
        error(QStringLiteral("Cannot modify a read-only dataset"));
}

void TDaoTable::updateRecord()
{
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        error(QStringLiteral("Dataset not in edit or insert mode"));
    notify(DataEvent::UpdateRecord);
}

void TDaoTable::checkBrowseMode()
{
    checkActive();
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) {
        updateRecord();
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void TDaoTable::setState(TDataSetState state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state == TDataSetState::dsBrowse) {
        m_buffer.clear();
        m_changed.clear();
        m_modified = false;
    }
    notify(DataEvent::UpdateState);
}

void TDaoTable::scrolled()
{
    notify(DataEvent::DataSetScroll);
    fire(AfterScroll);
}

void TDaoTable::fire(const DataSetNotifyEvent &event)
{
    if (event)
        event(*this);
}

// --- notifications ---

void TDaoTable::addDataLink(DaoDataLink *link)
{
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void TDaoTable::removeDataLink(DaoDataLink *link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void TDaoTable::notify(DataEvent event, qint64 info)
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    // A link may detach itself while it is told.
    const std::vector<DaoDataLink *> links = m_links;
    for (DaoDataLink *link : links) {
        if (std::find(m_links.begin(), m_links.end(), link) != m_links.end())
            link->dataEvent(*this, event, info);
    }
}

void TDaoTable::EnableControls()
{
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (std::exchange(m_changedWhileDisabled, false)) {
        notify(DataEvent::UpdateState);
        notify(DataEvent::DataSetChange);
    }
}

// --- the cursor ---

bool TDaoTable::IsEmpty() const
{
    return !Active() || (m_recordset->count() == 0 && m_state != TDataSetState::dsInsert);
}

int TDaoTable::RecordCount() const
{
    // Every key is read on opening, so the count is exact without moving the cursor.
    return Active() ? m_recordset->count() : 0;
}

void TDaoTable::First()
{
    checkBrowseMode();
    m_row = m_recordset->count() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_row < 0;
    scrolled();
}

void TDaoTable::Last()
{
    checkBrowseMode();
    m_row = m_recordset->count() - 1;
    m_eof = true;
    m_bof = m_row < 0;
    scrolled();
}

void TDaoTable::Next()
{
    MoveBy(1);
}

void TDaoTable::Prior()
{
    MoveBy(-1);
}

int TDaoTable::MoveBy(int distance)
{
    checkBrowseMode();
    if (distance == 0 || (distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    m_bof = m_eof = false;
    const int count = m_recordset->count();
    const int from = m_row;
    const qint64 target = qint64(m_row) + distance;
    if (target >= count) {
        m_row = count - 1;
        m_eof = true;
    } else if (target < 0) {
        m_row = count > 0 ? 0 : -1;
        m_bof = true;
    } else {
        m_row = int(target);
    }
    if (count == 0)
        m_bof = m_eof = true;
    scrolled();
    return m_row - from;
}

void TDaoTable::moveToRow(int row)
{
    checkBrowseMode();
    if (row < 0 || row >= m_recordset->count() || row == m_row)
        return;
    m_row = row;
    m_bof = m_eof = false;
    scrolled();
}

// --- fields ---

TField *TDaoTable::FindField(const QString &name)
{
    if (!Active())
        return nullptr;
    const int index = m_recordset->fieldIndex(name);
    return index < 0 ? nullptr : m_fields.at(index).get();
}

TField &TDaoTable::FieldByName(const QString &name)
{
    if (TField *field = FindField(name))
        return *field;
    error(QStringLiteral("Field '%1' not found").arg(name));
}

QVariant TDaoTable::fieldValue(int field)
{
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert)
        return m_buffer.at(field);
    if (m_row < 0)
        return QVariant();
    return m_recordset->value(m_row, field);
}

void TDaoTable::setFieldValue(int field, const QVariant &value)
{
    checkActive();
    const DaoFieldDef &def = m_recordset->fields().at(field);
    if (def.readOnly || !CanModify())
        error(QStringLiteral("Field '%1' cannot be modified").arg(def.name));
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        error(QStringLiteral("Dataset not in edit or insert mode"));
    m_buffer[field] = fieldValueFor(value, def.kind, def.name);
    m_changed[field] = true;
    m_modified = true;
    notify(DataEvent::FieldChange, field);
}

QVariant TDaoTable::valueAt(int row, int field)
{
    if (!Active() || field < 0 || field >= FieldCount())
        return QVariant();
    if (row == m_row && (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert))
        return m_buffer.at(field);
    if (row < 0 || row >= m_recordset->count())
        return QVariant();
    return m_recordset->value(row, field);
}

QString TDaoTable::displayTextAt(int row, int field)
{
    return fieldDisplayText(valueAt(row, field));
}

std::unique_ptr<QIODevice> TDaoTable::CreateBlobStream(const QString &fieldName)
{
    const QVariant value = FieldByName(fieldName).Value();
    QByteArray bytes;
    if (value.typeId() == QMetaType::QByteArray)
        bytes = value.toByteArray();
    else if (!value.isNull())
        bytes = value.toString().toUtf8();
    auto stream = std::make_unique<QBuffer>();
    stream->setData(bytes);
    stream->open(QIODevice::ReadOnly);
    return stream;
}

// --- editing ---

void TDaoTable::beginInsert()
{
    checkBrowseMode();
    checkCanModify();
    m_rowBeforeInsert = m_row;
    m_buffer = QVariantList(FieldCount());
    m_changed.assign(FieldCount(), false);
    m_modified = false;
    m_row = m_recordset->count();
    m_bof = false;
    m_eof = true;
    setState(TDataSetState::dsInsert);
    notify(DataEvent::DataSetChange);
    fire(AfterScroll);
}

void TDaoTable::Append()
{
    beginInsert();
}

void TDaoTable::Edit()
{
    checkActive();
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert)
        return;
    if (m_recordset->count() == 0) {
        beginInsert();
        return;
    }
    checkCanModify();
    m_recordset->beginEdit(m_row);
    m_buffer = m_recordset->rowValues(m_row);
    m_changed.assign(FieldCount(), false);
    m_modified = false;
    setState(TDataSetState::dsEdit);
    notify(DataEvent::RecordChange);
    fire(AfterEdit);
}

void TDaoTable::Post()
{
    checkActive();
    updateRecord();
    fire(BeforePost);
    // A handler that cancelled without raising leaves nothing to write.
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        return;
    QList<QPair<int, QVariant>> changes;
    for (int f = 0; f < FieldCount(); ++f) {
        if (m_changed[f])
            changes.append({f, m_buffer.at(f)});
    }
    const bool inserting = m_state == TDataSetState::dsInsert;
    if (inserting)
        m_row = m_recordset->insert(changes);
    else
        m_recordset->update(m_row, changes);
    m_bof = m_eof = false;
    setState(TDataSetState::dsBrowse);
    notify(inserting ? DataEvent::DataSetChange : DataEvent::RecordChange);
    fire(AfterPost);
}

void TDaoTable::Cancel()
{
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        return;
    const bool inserting = m_state == TDataSetState::dsInsert;
    if (inserting) {
        const int count = m_recordset->count();
        m_row = count == 0 ? -1 : std::clamp(m_rowBeforeInsert, 0, count - 1);
    } else {
        m_recordset->endEdit();
    }
    m_bof = m_eof = m_row < 0;
    setState(TDataSetState::dsBrowse);
    notify(inserting ? DataEvent::DataSetChange : DataEvent::RecordChange);
    fire(AfterCancel);
}

void TDaoTable::Delete()
{
    checkActive();
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (m_recordset->count() == 0)
        error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkCanModify();
    const qint64 key = m_recordset->keyAt(m_row);
    m_recordset->remove(m_row);
    // At the end of the set the cursor goes to the new last record, otherwise to the next one.
    const int count = m_recordset->count();
    if (m_row >= count)
        m_row = count - 1;
    m_bof = m_eof = count == 0;
    setState(TDataSetState::dsBrowse);
    notify(DataEvent::RecordDeleted, key);
    notify(DataEvent::DataSetChange);
    fire(AfterScroll);
}

int TDaoTable::ExecuteSQL()
{
    m_rowsAffected = 0;
    if (!m_database || !m_database->Connected())
        throw EDatabaseError(QStringLiteral(
            "TDaoTable.ExecuteSQL: Cannot execute SQL query while Database is not Assigned or Connected!"));
    m_rowsAffected = m_database->engineDatabase().execute(composedStatement());
    DaoRecordset::noteWrite();
    // The statement may have changed rows this dataset shows; bound controls show them again, unless
    // they hold an edit in progress.
    if (Active() && m_state == TDataSetState::dsBrowse) {
        m_recordset->invalidate();
        notify(DataEvent::RecordChange);
    }
    return m_rowsAffected;
}

void TDaoTable::EmptyTable()
{
    if (IsEmpty())
        return;
    if (!Active() || m_readOnly || !m_recordset->canEmpty())
        throw EDatabaseError(QStringLiteral("Cannot Empty ReadOnly table!"));
    DisableControls();
    try {
        checkBrowseMode();
        // Every row of a whole table: its text and passage indexes, if it has them, are cleared in one step.
        if (m_sql.Count() == 0 && !m_tableName.isEmpty()) {
            EngineDatabase &engine = m_database->engineDatabase();
            TextIndex::emptyTable(engine, m_tableName,
                [&] { PassageIndex::emptyTable(engine, m_tableName, [&] { m_recordset->removeAll(); }); });
        } else
            m_recordset->removeAll();
    } catch (...) {
        EnableControls();
        throw;
    }
    m_row = -1;
    m_bof = m_eof = true;
    m_changedWhileDisabled = true;
    EnableControls();
    fire(AfterScroll);
}

void TDaoTable::Sort()
{
    SortReadingWith([](const std::function<void()> &read) { read(); });
}

void TDaoTable::SortReadingWith(const ResultReader &reader)
{
    if (!Active())
        return;
    checkBrowseMode();
    std::unique_ptr<DaoRecordset> recordset = readRecordset(reader);
    m_sortedByText = m_sortedBy.isEmpty() ? QString() : sortTextOf(m_sortedBy);
    m_recordset = std::move(recordset);
    m_row = m_recordset->count() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_row < 0;
    notify(DataEvent::DataSetChange);
    fire(AfterScroll);
}

void TDaoTable::Refresh()
{
    if (!Active())
        return;
    checkBrowseMode();
    const TBookmark current = Bookmark();
    const int previousRow = m_row;
    m_recordset = openRecordset();
    const int count = m_recordset->count();
    const int found = current.isNull() ? -1 : m_recordset->rowOfKey(current.key());
    m_row = found >= 0 ? found : std::min(std::max(previousRow, 0), count - 1);
    m_bof = m_eof = count == 0;
    notify(DataEvent::DataSetChange);
    if (count > 0)
        fire(AfterScroll);
}

// --- bookmarks ---

TBookmark TDaoTable::Bookmark() const
{
    if (!Active() || m_state == TDataSetState::dsInsert || m_row < 0)
        return TBookmark();
    return TBookmark(m_recordset->keyAt(m_row));
}

TBookmark TDaoTable::bookmarkAt(int row) const
{
    if (!Active() || row < 0 || row >= m_recordset->count())
        return TBookmark();
    return TBookmark(m_recordset->keyAt(row));
}

int TDaoTable::rowOfBookmark(const TBookmark &bookmark) const
{
    if (!Active() || bookmark.isNull())
        return -1;
    return m_recordset->rowOfKey(bookmark.key());
}

bool TDaoTable::BookmarkValid(const TBookmark &bookmark) const
{
    return rowOfBookmark(bookmark) >= 0;
}

int TDaoTable::CompareBookmarks(const TBookmark &a, const TBookmark &b) const
{
    if (a == b)
        return 0;
    return a < b ? -1 : 1;
}

void TDaoTable::GotoBookmark(const TBookmark &bookmark)
{
    if (!Active())
        throw EDatabaseError(
            QStringLiteral("TDaoTable.InternalGotoBookmark: Cannot goto Bookmark - Table is not Active"));
    if (!BookmarkValid(bookmark))
        throw EDatabaseError(QStringLiteral("Invalid Bookmark!"));
    checkBrowseMode();
    const int row = rowOfBookmark(bookmark);
    // A record that another statement deleted is not made current as a row of nulls.
    m_recordset->checkRowExists(row);
    m_row = row;
    m_bof = m_eof = false;
    scrolled();
}

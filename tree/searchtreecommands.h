#pragma once

#include "searchtreedata.h"

#include <QString>

#include <optional>

// Texts of the tree commands.
namespace SearchTreeText {
QString noSelectionToDelete();
QString noRecordToBookmark();
QString notARecordBookmark();
QString unknownSearchTable();
QString newFolderCaption();
QString newSearchCaption();
QString newBookmarkCaption();
} // namespace SearchTreeText

// "Delete folder 'Sermons' ?", "Delete bookmark 'BookMark' ?", and for a saved search "Delete  'Search' ?".
QString deleteQuestion(int kind, const QString &caption);

// The statement of a bookmark on the record with the given key (Number or SermAuto) of the table type.
QString bookmarkStatement(RecordKind kind, int key);

// The statement to run for a bookmark: the settings file is outside input, so only a statement that
// selects one record of the bookmark's own table by its key is run, rebuilt from that key.
std::optional<QString> bookmarkRunStatement(const SearchTreeData &data);
// Points the bookmarks on records of `from` at the record `to` instead, as a merge of records needs; returns
// how many it changed.
int retargetBookmarks(SearchTreeForest &forest, RecordKind kind, const QList<qint64> &from, qint64 to);

// Whether a node may be dropped over a node of this kind (0: no node under the pointer).
bool acceptsDropOver(int kindUnderPointer);

#pragma once

#include <optional>

// Illustrations or sermons: the two record tables, their result sets and their pages. The values are the
// positions of the table type list (0 illustrations, 1 sermons), as stored in saved searches.
enum class RecordKind
{
    Illustrations = 0,
    Sermons = 1
};

// Both kinds, illustrations first: the order the tables are made, copied and indexed in.
inline constexpr RecordKind kRecordKinds[] = {RecordKind::Illustrations, RecordKind::Sermons};

// The kind at a position of the table type list; nullopt for a position that names neither.
constexpr std::optional<RecordKind> recordKindAt(int position)
{
    if (position == int(RecordKind::Illustrations))
        return RecordKind::Illustrations;
    if (position == int(RecordKind::Sermons))
        return RecordKind::Sermons;
    return std::nullopt;
}

#pragma once

// Illustrations or sermons: the two record tables, their result sets and their pages. The values are the
// positions of the table type list (0 illustrations, 1 sermons), as stored in saved searches.
enum class RecordKind
{
    Illustrations = 0,
    Sermons = 1
};

#include "fieldcatalogue.h"

#include "schema.h"

#include <QList>

namespace {

struct CatalogueEntry
{
    const char *displayName;
    const char *column;
    bool numeric;
    bool body;
};

// "Secondary Text" maps to itself: the database ignores letter case in names, so it reaches the
// column `Secondary text`.
const CatalogueEntry illustrationFields[] = {
    {"Topics", "Topics", false, false},
    {"Biblical Text", "Text", false, false},
    {"Title", "Title", false, false},
    {"Source", "Source", false, false},
    {"Illustration Body", "Illustration", false, true},
    {"Author", "Author", false, false},
    {"Collection", "Typist", false, false},
    {"Rating", "Rating", true, false},
    {"Date used", "Date used", false, false},
    {"Number", "Number", true, false},
    {"MorvaneID", "MorvaneID", true, false},
};

const CatalogueEntry sermonFields[] = {
    {"Title", "Title", false, false},
    {"Topic / Key Ideas", "KeyIdeas", false, false},
    {"Main Text", "Main Text", false, false},
    {"Secondary Text", "Secondary Text", false, false},
    {"Sermon Body", "Sermon", false, true},
    {"Preacher", "Preacher", false, false},
    {"Series", "Series", false, false},
    {"Personal Note", "Personal_note", false, false},
    {"SermonID", "SermonID", true, false},
    {"Morv-sermon-ID", "Morv-serm-ID", true, false},
};

const CatalogueEntry *find(const QString &displayName)
{
    for (const CatalogueEntry &entry : illustrationFields) {
        if (displayName == QLatin1String(entry.displayName))
            return &entry;
    }
    for (const CatalogueEntry &entry : sermonFields) {
        if (displayName == QLatin1String(entry.displayName))
            return &entry;
    }
    return nullptr;
}

template<std::size_t N> QStringList namesOf(const CatalogueEntry (&entries)[N])
{
    QStringList names;
    for (const CatalogueEntry &entry : entries)
        names.append(QLatin1String(entry.displayName));
    return names;
}

template<std::size_t N> QStringList textColumnsOf(const CatalogueEntry (&entries)[N])
{
    QStringList columns;
    for (const CatalogueEntry &entry : entries) {
        if (!entry.numeric)
            columns.append(QLatin1String(entry.column));
    }
    return columns;
}

} // namespace

namespace FieldCatalogue {

QStringList displayNames(RecordKind kind)
{
    if (kind == RecordKind::Sermons)
        return namesOf(sermonFields);
    return namesOf(illustrationFields);
}

QString tableName(RecordKind kind)
{
    return Schema::recordTableName(kind);
}

QString columnOf(const QString &displayName)
{
    const CatalogueEntry *entry = find(displayName);
    return entry ? QLatin1String(entry->column) : displayName;
}

bool isNumeric(const QString &displayName)
{
    const CatalogueEntry *entry = find(displayName);
    return entry && entry->numeric;
}

QStringList textColumns(RecordKind kind)
{
    return kind == RecordKind::Sermons ? textColumnsOf(sermonFields) : textColumnsOf(illustrationFields);
}

bool isBody(const QString &displayName)
{
    const CatalogueEntry *entry = find(displayName);
    return entry && entry->body;
}

int defaultCriterionPosition(RecordKind kind)
{
    return kind == RecordKind::Sermons ? 2 : 0;
}

} // namespace FieldCatalogue

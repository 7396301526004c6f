#include "browselist.h"

#include "store/fieldcatalogue.h"
#include "store/textcollation.h"

namespace {

struct Book
{
    const char *abbreviation;
    const char *name;
};

const Book books[66] = {
    {"1 Chr", "1 Chronicles"},
    {"1 Cor", "1 Corinthians"},
    {"1 Jn", "1 John"},
    {"1 Kg", "1 Kings"},
    {"1 Pet", "1 Peter"},
    {"1 Sam", "1 Samuel"},
    {"1 Th", "1 Thessalonians"},
    {"1 Tim", "1 Timothy"},
    {"2 Chr", "2 Chronicles"},
    {"2 Cor", "2 Corinthians"},
    {"2 Jn", "2 John"},
    {"2 Kg", "2 Kings"},
    {"2 Pet", "2 Peter"},
    {"2 Sam", "2 Samuel"},
    {"2 Th", "2 Thessalonians"},
    {"2 Tim", "2 Timothy"},
    {"3 Jn", "3 John"},
    {"Acts", "Acts"},
    {"Amos", "Amos"},
    {"Col", "Colossians"},
    {"Dan", "Daniel"},
    {"Deut", "Deuteronomy"},
    {"Eccl", "Ecclesiastes"},
    {"Eph", "Ephesians"},
    {"Esth", "Esther"},
    {"Exod", "Exodus"},
    {"Ezek", "Ezekiel"},
    {"Ezra", "Ezra"},
    {"Gal", "Galatians"},
    {"Gen", "Genesis"},
    {"Hab", "Habakkuk"},
    {"Hag", "Haggai"},
    {"Heb", "Hebrews"},
    {"Hos", "Hosea"},
    {"Isa", "Isaiah"},
    {"Jam", "James"},
    {"Jer", "Jeremiah"},
    {"Job", "Job"},
    {"Joel", "Joel"},
    {"John", "John"},
    {"Jon", "Jonah"},
    {"Josh", "Joshua"},
    {"Jude", "Jude"},
    {"Judg", "Judges"},
    {"Lam", "Lamentations"},
    {"Lev", "Leviticus"},
    {"Luke", "Luke"},
    {"Mal", "Malachi"},
    {"Mark", "Mark"},
    {"Matt", "Matthew"},
    {"Mic", "Micah"},
    {"Nah", "Nahum"},
    {"Neh", "Nehemiah"},
    {"Num", "Numbers"},
    {"Obad", "Obadiah"},
    {"Phlm", "Philemon"},
    {"Phil", "Philippians"},
    {"Prov", "Proverbs"},
    {"Ps", "Psalms"},
    {"Rev", "Revelation"},
    {"Rom", "Romans"},
    {"Ruth", "Ruth"},
    {"Song", "Song of Solomon"},
    {"Tit", "Titus"},
    {"Zech", "Zechariah"},
    {"Zeph", "Zephaniah"},
};

QStringList bookColumn(const char *Book::*member)
{
    QStringList list;
    for (const Book &book : books)
        list.append(QString::fromLatin1(book.*member));
    return list;
}

} // namespace

namespace BrowseList {

const QStringList &bookAbbreviations()
{
    static const QStringList list = bookColumn(&Book::abbreviation);
    return list;
}

const QStringList &bookNames()
{
    static const QStringList list = bookColumn(&Book::name);
    return list;
}

QString caption(RecordKind kind, int position)
{
    const QString name = FieldCatalogue::displayNames(kind).value(position);
    if (kind == RecordKind::Illustrations)
        return QString::asprintf("NUV - Browse List - %s", name.toUtf8().constData());
    return QString::asprintf("NUV Browse List - %s", name.toUtf8().constData());
}

BrowseSource sourceOf(RecordKind kind, int position)
{
    auto distinct = [](const char *table, const char *field) {
        return BrowseSource {BrowseSource::DistinctValues, QString::fromLatin1(table), QString::fromLatin1(field)};
    };
    if (kind == RecordKind::Illustrations) {
        switch (position) {
        case 0:
            return distinct("tblIllTopics", "Name");
        case 1:
            return {BrowseSource::BookAbbreviations, {}, {}};
        case 2:
            return distinct("[Illustrations]", "Title");
        case 3:
            return distinct("[Illustrations]", "Source");
        case 5:
            return distinct("[Illustrations]", "Author");
        case 6:
            return distinct("[Illustrations]", "Typist");
        case 7:
            return distinct("[Illustrations]", "Rating");
        case 8:
            return distinct("[Illustrations]", "Date used");
        default:
            return {};
        }
    }
    switch (position) {
    case 0:
        return distinct("Sermons", "Title");
    case 2:
        return {BrowseSource::BookNames, {}, {}};
    case 3:
        return {BrowseSource::BookAbbreviations, {}, {}};
    case 5:
        return distinct("Sermons", "Preacher");
    case 6:
        return distinct("Sermons", "Series");
    case 7:
        return distinct("Sermons", "Personal_note");
    default:
        return {};
    }
}

QStringList distinctValuesStatement(const QString &table, const QString &field)
{
    return {QStringLiteral("SELECT DISTINCT [%1] FROM %2").arg(field, table),
        QStringLiteral("WHERE [%1] is NOT NULL ORDER By [%1];").arg(field)};
}

std::optional<int> locateItem(const QStringList &items, const QString &text)
{
    // The list is in the order of the collection's collation, so its items' beginnings are compared by it.
    const qsizetype length = text.toUcs4().size();
    for (int i = 0; i < items.size(); ++i) {
        const QList<uint> item = items.at(i).toUcs4();
        const QString beginning = QString::fromUcs4(
            reinterpret_cast<const char32_t *>(item.constData()), std::min<qsizetype>(length, item.size()));
        if (compareCollectionText(beginning, text) >= 0)
            return i;
    }
    return std::nullopt;
}

std::optional<QString> closeResult(const QString &editText, const std::optional<QString> &selectedItem)
{
    if (editText.isEmpty())
        return std::nullopt;
    if (selectedItem)
        return *selectedItem;
    return editText;
}

} // namespace BrowseList

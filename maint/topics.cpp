#include "topics.h"

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

bool isLeadingMark(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('"') || c == QLatin1Char(' ');
}

QStringView trimmed(QStringView piece)
{
    while (!piece.isEmpty() && isBlankOrControl(piece.front()))
        piece = piece.mid(1);
    while (!piece.isEmpty() && isBlankOrControl(piece.back()))
        piece.chop(1);
    return piece;
}

// Calls `name` with each non-empty trimmed piece between commas. Views, so a whole update makes no string
// of its own for the names it has seen before.
template<typename NameFunction> void forEachPiece(QStringView topics, NameFunction name)
{
    while (!topics.isEmpty()) {
        const qsizetype comma = topics.indexOf(QLatin1Char(','));
        const QStringView piece = trimmed(comma < 0 ? topics : topics.left(comma));
        if (!piece.isEmpty())
            name(piece);
        topics = comma < 0 ? QStringView() : topics.mid(comma + 1);
    }
}

template<typename NameFunction> void forEachNameToAdd(QStringView topics, NameFunction name)
{
    forEachPiece(topics, [&](QStringView piece) {
        // The counter grows with every character removed, so a piece never loses more than about half.
        for (int counter = 1; piece.size() > counter && isLeadingMark(piece.front()); ++counter)
            piece = piece.mid(1);
        if (piece.endsWith(QLatin1Char('"')))
            piece.chop(1);
        if (!piece.isEmpty())
            name(piece);
    });
}

} // namespace

QStringList topicNamesToAdd(const QString &topics)
{
    QStringList names;
    forEachNameToAdd(topics, [&](QStringView name) { names.append(name.toString()); });
    return names;
}

QStringList topicNamesToDelete(const QString &topics)
{
    QStringList names;
    forEachPiece(topics, [&](QStringView name) { names.append(name.toString()); });
    return names;
}

TopicTable::TopicTable(EngineDatabase &db)
    : m_lookup(db.prepareJet(QStringLiteral("SELECT Name FROM [tblIllTopics] WHERE Name=:Topic")))
    , m_insert(db.prepareJet(QStringLiteral("INSERT INTO [tblIllTopics] ([Name]) VALUES (:Topic)")))
    , m_delete(db.prepareJet(QStringLiteral("DELETE FROM [tblIllTopics] WHERE [Name]=:Topic")))
{ }

int TopicTable::addTopics(const QString &topics)
{
    int added = 0;
    forEachNameToAdd(topics, [&](QStringView name) {
        // A key over the view's characters, copied only when it is kept.
        if (m_present.contains(QString::fromRawData(name.data(), name.size())))
            return;
        const QString text = name.toString();
        m_lookup.bind(1, text);
        const bool found = m_lookup.step();
        m_lookup.reset();
        if (!found) {
            m_insert.bind(1, text);
            m_insert.step();
            m_insert.reset();
            ++added;
        }
        m_present.insert(text);
    });
    return added;
}

void TopicTable::deleteTopics(const QString &topics)
{
    const QStringList names = topicNamesToDelete(topics);
    if (names.isEmpty())
        return;
    m_present.clear();
    for (const QString &name : names) {
        m_delete.bind(1, name);
        m_delete.step();
        m_delete.reset();
    }
}

int updateTopicsTable(EngineDatabase &db)
{
    EngineTransaction transaction(db);
    TopicTable table(db);
    EngineStatement rows = db.prepareJet(QStringLiteral("SELECT [Illustrations].[Topics] FROM [Illustrations]"));
    int added = 0;
    while (rows.step()) {
        if (!rows.isNull(0))
            added += table.addTopics(rows.text(0));
    }
    rows.reset();
    transaction.commit();
    return added;
}

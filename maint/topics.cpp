#include "topics.h"

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

QString trimmed(const QString &piece)
{
    qsizetype begin = 0;
    qsizetype end = piece.size();
    while (begin < end && isBlankOrControl(piece.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(piece.at(end - 1)))
        --end;
    return piece.mid(begin, end - begin);
}

QStringList trimmedPieces(const QString &topics)
{
    QStringList pieces;
    for (const QString &piece : topics.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = trimmed(piece);
        if (!name.isEmpty())
            pieces.append(name);
    }
    return pieces;
}

bool isLeadingMark(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('"') || c == QLatin1Char(' ');
}

} // namespace

QStringList topicNamesToAdd(const QString &topics)
{
    QStringList names;
    for (QString name : trimmedPieces(topics)) {
        // The counter grows with every character removed, so a piece never loses more than about half.
        for (int counter = 1; name.size() > counter && isLeadingMark(name.front()); ++counter)
            name.remove(0, 1);
        if (name.endsWith(QLatin1Char('"')))
            name.chop(1);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList topicNamesToDelete(const QString &topics)
{
    return trimmedPieces(topics);
}

TopicTable::TopicTable(EngineDatabase &db)
    : m_lookup(db.prepareJet(QStringLiteral("SELECT Name FROM [tblIllTopics] WHERE Name=:Topic")))
    , m_insert(db.prepareJet(QStringLiteral("INSERT INTO [tblIllTopics] ([Name]) VALUES (:Topic)")))
    , m_delete(db.prepareJet(QStringLiteral("DELETE FROM [tblIllTopics] WHERE [Name]=:Topic")))
{ }

int TopicTable::addTopics(const QString &topics)
{
    int added = 0;
    for (const QString &name : topicNamesToAdd(topics)) {
        if (m_present.contains(name))
            continue;
        m_lookup.bind(1, name);
        const bool found = m_lookup.step();
        m_lookup.reset();
        if (!found) {
            m_insert.bind(1, name);
            m_insert.step();
            m_insert.reset();
            ++added;
        }
        m_present.insert(name);
    }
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

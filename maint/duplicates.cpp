#include "duplicates.h"

#include "store/deletedrecords.h"
#include "store/duplicateindex.h"
#include "store/engine.h"
#include "store/schema.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Beyond this many pairs of words the middle of two texts is marked whole rather than compared word by word.
constexpr qint64 kMaxComparedPairs = 4000000;

QString quoted(const QString &name)
{
    return sqliteQuoteIdentifier(name);
}

struct Token
{
    QString text;
    QString folded; // empty for what lies between words
};

std::vector<Token> tokensOf(const QString &text)
{
    std::vector<Token> tokens;
    qsizetype start = 0;
    auto isWordChar = [&](qsizetype i) { return text[i].isLetterOrNumber() || text[i].isMark(); };
    while (start < text.size()) {
        const bool word = isWordChar(start);
        qsizetype end = start;
        while (end < text.size() && isWordChar(end) == word)
            ++end;
        const QString piece = text.mid(start, end - start);
        tokens.push_back({piece, word ? piece.toCaseFolded() : QString()});
        start = end;
    }
    return tokens;
}

// For each word of a and b, whether the other text has it at its place: a longest common subsequence of words.
void commonWords(const std::vector<const QString *> &a, const std::vector<const QString *> &b, std::vector<bool> &inA,
    std::vector<bool> &inB)
{
    inA.assign(a.size(), false);
    inB.assign(b.size(), false);
    size_t head = 0;
    while (head < a.size() && head < b.size() && *a[head] == *b[head]) {
        inA[head] = inB[head] = true;
        ++head;
    }
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && *a[a.size() - 1 - tail] == *b[b.size() - 1 - tail]) {
        inA[a.size() - 1 - tail] = inB[b.size() - 1 - tail] = true;
        ++tail;
    }
    const size_t n = a.size() - head - tail;
    const size_t m = b.size() - head - tail;
    if (n == 0 || m == 0 || qint64(n) * qint64(m) > kMaxComparedPairs)
        return;
    std::vector<std::vector<int>> length(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            length[i][j] = *a[head + i] == *b[head + j] ? length[i + 1][j + 1] + 1
                                                        : std::max(length[i + 1][j], length[i][j + 1]);
        }
    }
    size_t i = 0;
    size_t j = 0;
    while (i < n && j < m) {
        if (*a[head + i] == *b[head + j]) {
            inA[head + i++] = true;
            inB[head + j++] = true;
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
}

QString html(const std::vector<Token> &tokens, const std::vector<bool> &common, int &differences)
{
    QString out = QStringLiteral("<div style=\"white-space:pre-wrap\">");
    size_t word = 0;
    for (const Token &token : tokens) {
        const QString escaped = token.text.toHtmlEscaped();
        if (token.folded.isEmpty()) {
            out += escaped;
        } else if (common[word++]) {
            out += escaped;
        } else {
            ++differences;
            out += QStringLiteral("<span style=\"background-color:#ffd54f; text-decoration:underline\">%1</span>")
                       .arg(escaped);
        }
    }
    return out + QStringLiteral("</div>");
}

std::vector<const QString *> wordsOf(const std::vector<Token> &tokens)
{
    std::vector<const QString *> words;
    for (const Token &token : tokens) {
        if (!token.folded.isEmpty())
            words.push_back(&token.folded);
    }
    return words;
}

// The pieces of both lists, each once (letter case aside), the first list's first, kept within `size`
// characters when the column has a size.
QString joinedPieces(const QStringList &lists, QChar separator, const QString &joiner, int size)
{
    QStringList pieces;
    for (const QString &list : lists) {
        for (const QString &raw : list.split(separator)) {
            const QString piece = raw.trimmed();
            if (piece.isEmpty() || pieces.contains(piece, Qt::CaseInsensitive))
                continue;
            const QString joined = (pieces + QStringList {piece}).join(joiner);
            if (size > 0 && joined.size() > size)
                continue;
            pieces.append(piece);
        }
    }
    return pieces.join(joiner);
}

} // namespace

QList<DuplicateRecord> duplicateRecords(EngineDatabase &db, RecordKind kind, const QList<qint64> &keys)
{
    const bool illustrations = kind == RecordKind::Illustrations;
    const TableDef &table = Schema::recordTable(kind);
    EngineStatement read
        = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = $1")
                         .arg(quoted(Schema::matchingKey(kind)), quoted(QStringLiteral("Title")),
                             quoted(illustrations ? QStringLiteral("Author") : QStringLiteral("Preacher")),
                             quoted(illustrations ? QStringLiteral("Illustration") : QStringLiteral("Sermon")),
                             quoted(table.name), quoted(table.keyColumn())));
    QList<DuplicateRecord> records;
    for (const qint64 key : keys) {
        read.reset();
        read.bind(1, key);
        if (read.step())
            records.append({key, read.text(0), read.text(1), read.text(2), DuplicateIndex::plainText(read.text(3))});
    }
    return records;
}

MarkedTexts markDifferences(const QString &left, const QString &right)
{
    const std::vector<Token> a = tokensOf(left);
    const std::vector<Token> b = tokensOf(right);
    std::vector<bool> inA;
    std::vector<bool> inB;
    commonWords(wordsOf(a), wordsOf(b), inA, inB);
    MarkedTexts marked;
    marked.left = html(a, inA, marked.differences);
    marked.right = html(b, inB, marked.differences);
    return marked;
}

QList<qint64> mergeDuplicates(EngineDatabase &db, RecordKind kind, qint64 kept, const QList<qint64> &others)
{
    const bool illustrations = kind == RecordKind::Illustrations;
    const TableDef &table = Schema::recordTable(kind);
    const QString topics = illustrations ? QStringLiteral("Topics") : QStringLiteral("KeyIdeas");
    const QString references = illustrations ? QStringLiteral("Text") : QStringLiteral("Secondary text");
    const QStringList fills = illustrations ? QStringList {QStringLiteral("Date used"), QStringLiteral("Rating")}
                                            : QStringList {QStringLiteral("Personal_note")};
    QStringList columns {topics, references};
    columns += fills;
    columns.append(Schema::matchingKey(kind));
    QStringList quotedColumns;
    for (const QString &column : columns)
        quotedColumns.append(quoted(column));

    EngineTransaction transaction(db);
    EngineStatement read
        = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = $1")
                         .arg(quotedColumns.join(QStringLiteral(", ")), quoted(table.name), quoted(table.keyColumn())));
    auto rowOf = [&](qint64 key) -> std::optional<QVariantList> {
        read.reset();
        read.bind(1, key);
        if (!read.step())
            return std::nullopt;
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c)
            values.append(read.value(c));
        return values;
    };
    std::optional<QVariantList> keptRow = rowOf(kept);
    if (!keptRow)
        return {};
    QList<qint64> merged;
    QStringList topicLists {keptRow->at(0).toString()};
    QStringList referenceLists {keptRow->at(1).toString()};
    QVariantList filled = keptRow->mid(2, fills.size());
    for (const qint64 key : others) {
        if (key == kept)
            continue;
        const std::optional<QVariantList> row = rowOf(key);
        if (!row)
            continue;
        merged.append(key);
        topicLists.append(row->at(0).toString());
        referenceLists.append(row->at(1).toString());
        for (int f = 0; f < fills.size(); ++f) {
            if (filled[f].isNull() || filled[f].toString().trimmed().isEmpty())
                filled[f] = row->at(2 + f);
        }
    }
    if (merged.isEmpty())
        return merged;

    auto sizeOf = [&](const QString &column) { return table.column(column)->size; };
    const QString newTopics = joinedPieces(topicLists, QLatin1Char(','), QStringLiteral(", "), sizeOf(topics));
    const QString newReferences
        = joinedPieces(referenceLists, QLatin1Char(';'), QStringLiteral("; "), sizeOf(references));
    QStringList sets;
    for (int c = 0; c < 2 + fills.size(); ++c)
        sets.append(QStringLiteral("%1 = $%2").arg(quotedColumns[c]).arg(c + 1));
    EngineStatement update
        = db.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = $%4")
                         .arg(quoted(table.name), sets.join(QStringLiteral(", ")), quoted(table.keyColumn()))
                         .arg(2 + fills.size() + 1));
    // An empty list stays as it was: null stays null.
    update.bind(1, newTopics.isEmpty() ? keptRow->at(0) : QVariant(newTopics));
    update.bind(2, newReferences.isEmpty() ? keptRow->at(1) : QVariant(newReferences));
    for (int f = 0; f < fills.size(); ++f)
        update.bind(3 + f, filled[f]);
    update.bind(3 + int(fills.size()), kept);
    update.step();

    const QVariant keptId = keptRow->last();
    const QString detail = keptId.isNull() ? QString::number(kept) : keptId.toString();
    DeletedRecords::keepKeys(db, kind, merged, {DeletedRecords::Why::Merged, detail, QDateTime::currentDateTime()});
    QStringList keys;
    for (const qint64 key : merged)
        keys.append(QString::number(key));
    db.executeNative(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                         .arg(quoted(table.name), quoted(table.keyColumn()), keys.join(QLatin1Char(','))));
    transaction.commit();
    return merged;
}

#include "searchtreeformat.h"

#include <QHash>
#include <QSet>

#include <limits>
#include <vector>

namespace {

QString itemKey(int number, const char *suffix)
{
    return QStringLiteral("Item%1%2").arg(number).arg(QLatin1String(suffix));
}

QString rowKey(int number, const char *field, int row)
{
    return QStringLiteral("Item%1%2%3").arg(number).arg(QLatin1String(field)).arg(row);
}

class Flattener
{
public:
    SettingsValues values;

    void saveNode(const SearchTreeNode &node, int &counter)
    {
        const int n = ++counter;
        write(itemKey(n, "Type"), QString::number(node.kind));
        write(itemKey(n, "Name"), node.caption);
        if (node.kind == SearchTreeKind::Bookmark) {
            write(itemKey(n, "TableIndex"), QString::number(node.data.TableIndex));
            write(itemKey(n, "SQL"), node.data.SQL);
        } else if (node.kind == SearchTreeKind::PassageSearch) {
            write(itemKey(n, "TableIndex"), QString::number(node.data.TableIndex));
            write(itemKey(n, "Passage"), node.data.Passage);
        } else if (node.kind == SearchTreeKind::SavedSearch) {
            write(itemKey(n, "TableIndex"), QString::number(node.data.TableIndex));
            const SearchCriteriaValues &criteria = node.data.criteria;
            for (int row = 1; row <= 4; ++row) {
                const SearchRowValues &rowValues = criteria.rows[row - 1];
                write(rowKey(n, "SearchBy", row), QString::number(rowValues.SearchBy));
                write(rowKey(n, "SearchType", row), QString::number(rowValues.SearchType));
                write(rowKey(n, "SearchText", row), rowValues.SearchText);
                if (row <= 2)
                    write(rowKey(n, "SearchAndOr", row), QString::number(criteria.SearchAndOr[row - 1]));
            }
            write(rowKey(n, "SearchAndOr", 3), QString::number(criteria.SearchAndOr[2]));
        } else {
            write(itemKey(n, "Expanded"), node.expanded ? QStringLiteral("1") : QStringLiteral("0"));
        }
        saveSiblings(node.children, n, counter);
    }

    // Saves a chain of siblings: the first is the "Child" of item parent (0 for the top level, which has
    // no such key), each further one the "Next" of the one before, numbered after its subtree.
    void saveSiblings(const QList<SearchTreeNode> &siblings, int parent, int &counter)
    {
        int previous = 0;
        for (const SearchTreeNode &node : siblings) {
            if (previous > 0)
                write(itemKey(previous, "Next"), QString::number(counter + 1));
            else if (parent > 0)
                write(itemKey(parent, "Child"), QString::number(counter + 1));
            previous = counter + 1;
            saveNode(node, counter);
        }
    }

private:
    void write(const QString &key, const QString &value) { values.append({key, value}); }
};

// Key lookup as the settings file does it: names compare without regard to case, the first one counts.
class SectionReader
{
public:
    explicit SectionReader(const SettingsValues &section)
    {
        for (const auto &[key, value] : section) {
            const QString name = key.trimmed().toLower();
            if (!m_values.contains(name))
                m_values.insert(name, value);
        }
    }

    QString readString(const QString &key, const QString &defaultValue = {}) const
    {
        return m_values.value(key.toLower(), defaultValue);
    }

    // Decimal, or hexadecimal after "$" or "0x"; anything else gives the default, as the settings file reads.
    int readInteger(const QString &key, int defaultValue = 0) const
    {
        const auto it = m_values.constFind(key.toLower());
        if (it == m_values.constEnd())
            return defaultValue;
        const QString text = it->trimmed();
        bool ok = false;
        QStringView hexDigits;
        if (text.startsWith(QLatin1Char('$')))
            hexDigits = QStringView(text).mid(1);
        else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            hexDigits = QStringView(text).mid(2);
        if (!hexDigits.isNull()) {
            if (hexDigits.startsWith(QLatin1Char('-')) || hexDigits.startsWith(QLatin1Char('+')))
                return defaultValue;
            const uint value = hexDigits.toUInt(&ok, 16);
            return ok ? static_cast<int>(value) : defaultValue;
        }
        const qlonglong value = text.toLongLong(&ok, 10);
        if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return defaultValue;
        return static_cast<int>(value);
    }

    bool readBool(const QString &key, bool defaultValue = false) const
    {
        return readInteger(key, defaultValue ? 1 : 0) != 0;
    }

private:
    QHash<QString, QString> m_values;
};

SearchTreeData readData(const SectionReader &reader, int n, int kind)
{
    SearchTreeData data;
    data.TableIndex = reader.readInteger(itemKey(n, "TableIndex"));
    if (kind == SearchTreeKind::Bookmark) {
        data.SQL = reader.readString(itemKey(n, "SQL"));
        return data;
    }
    if (kind == SearchTreeKind::PassageSearch) {
        data.Passage = reader.readString(itemKey(n, "Passage"));
        return data;
    }
    for (int row = 1; row <= 4; ++row) {
        SearchRowValues &values = data.criteria.rows[row - 1];
        values.SearchBy = reader.readInteger(rowKey(n, "SearchBy", row));
        values.SearchType = reader.readInteger(rowKey(n, "SearchType", row));
        values.SearchText = reader.readString(rowKey(n, "SearchText", row));
    }
    for (int connector = 1; connector <= 3; ++connector)
        data.criteria.SearchAndOr[connector - 1] = reader.readInteger(rowKey(n, "SearchAndOr", connector));
    return data;
}

} // namespace

QString searchTreeSection()
{
    return QStringLiteral("SearchTree");
}

bool operator==(const SearchTreeNode &a, const SearchTreeNode &b)
{
    return a.caption == b.caption && a.kind == b.kind && a.expanded == b.expanded && a.data == b.data
        && a.children == b.children;
}

SearchTreeForest defaultSearchTree()
{
    SearchTreeForest forest(3);
    forest[0].caption = QStringLiteral("Illustrations");
    forest[0].kind = SearchTreeKind::TableRoot;
    forest[1].caption = QStringLiteral("Sermons");
    forest[1].kind = SearchTreeKind::TableRoot;
    forest[2].caption = QStringLiteral("Favourites");
    forest[2].kind = SearchTreeKind::FavouritesRoot;
    return forest;
}

SettingsValues flattenTree(const SearchTreeForest &forest)
{
    Flattener flattener;
    qsizetype count = 0;
    QList<const QList<SearchTreeNode> *> pending {&forest};
    while (!pending.isEmpty()) {
        const QList<SearchTreeNode> *siblings = pending.takeLast();
        count += siblings->size();
        for (const SearchTreeNode &node : *siblings)
            pending.append(&node.children);
    }
    flattener.values.append({QStringLiteral("ItemCount"), QString::number(count)});
    int counter = 0;
    flattener.saveSiblings(forest, 0, counter);
    return flattener.values;
}

std::optional<SearchTreeForest> rebuildTree(const SettingsValues &section)
{
    const SectionReader reader(section);
    const int itemCount = reader.readInteger(QStringLiteral("ItemCount"));
    if (itemCount <= 0)
        return std::nullopt;

    // Items load in the order the recursive reading would add them; each one remembers its parent
    // (-1 for the top level) and the tree is put together afterwards, so neither a long chain nor a
    // hand-edited section can exhaust the stack.
    struct Loaded
    {
        int parent;
        int depth;
        SearchTreeNode node;
    };
    struct Pending
    {
        int number;
        int parent;
        int depth;
    };
    std::vector<Loaded> loaded;
    QSet<int> seen;
    std::vector<Pending> pending {{1, -1, 0}};
    const auto follow = [&](int number, int parent, int depth) {
        if (number >= 1 && number <= itemCount && depth < MaxSearchTreeDepth)
            pending.push_back({number, parent, depth});
    };
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        if (seen.contains(item.number))
            continue;
        seen.insert(item.number);
        const int n = item.number;
        SearchTreeNode node;
        node.kind = reader.readInteger(itemKey(n, "Type"));
        node.caption = reader.readString(itemKey(n, "Name"));
        if (node.kind == 0 || node.caption.isEmpty())
            continue;
        if (SearchTreeKind::carriesData(node.kind))
            node.data = readData(reader, n, node.kind);
        node.expanded = reader.readBool(itemKey(n, "Expanded"));
        const int index = int(loaded.size());
        loaded.push_back({item.parent, item.depth, std::move(node)});
        // The child chain is loaded before the next sibling, so it goes on the stack last.
        follow(reader.readInteger(itemKey(n, "Next")), item.parent, item.depth);
        follow(reader.readInteger(itemKey(n, "Child")), index, item.depth + 1);
    }

    // Children come after their parent in load order; walking backwards, every subtree is complete
    // before it moves into its parent, where it goes in front of the siblings loaded after it.
    SearchTreeForest forest;
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        if (it->parent < 0)
            forest.prepend(std::move(it->node));
        else
            loaded[size_t(it->parent)].node.children.prepend(std::move(it->node));
    }
    return forest;
}

// The search-tree loader on any section: it loads a tree or none, and what is written of a tree it loads
// loads and is written again the same.
#include "tree/searchtreeformat.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One key=value per line, as the settings file hands the section over.
    SettingsValues section;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : bytes.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            section.append({QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1))});
    }
    // An empty tree is written as no items, which loads as no tree: the tree in place stays.
    const std::optional<SearchTreeForest> tree = rebuildTree(section);
    if (!tree || tree->isEmpty())
        return 0;
    const SettingsValues written = flattenTree(*tree);
    const std::optional<SearchTreeForest> again = rebuildTree(written);
    if (!again || flattenTree(*again) != written)
        std::abort();
    return 0;
}

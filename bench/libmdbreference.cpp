#include "libmdbreference.h"

#include "legacy/mdb.h"

#include <QFile>

#include <stdexcept>
#include <vector>

qint64 readWithLibmdb(const QString &path, bool wholeLongValues)
{
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE))
        throw std::runtime_error("libmdb cannot read the Access file");
    qint64 rows = 0;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(mdb->catalog->pdata[i]);
        if (!mdb_is_user_table(entry))
            continue;
        MdbTableDef *table = mdb_read_table(entry);
        if (!table || !mdb_read_columns(table))
            throw std::runtime_error("libmdb cannot read a table");
        std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(mdb->bind_size));
        std::vector<int> lengths(table->num_cols);
        std::vector<MdbColumn *> longColumns;
        for (guint c = 0; c < table->num_cols; ++c) {
            mdb_bind_column(table, int(c) + 1, values[c].data(), &lengths[c]);
            auto *column = static_cast<MdbColumn *>(table->columns->pdata[c]);
            if (wholeLongValues && column->col_type == MDB_OLE)
                longColumns.push_back(column);
        }
        mdb_rewind_table(table);
        while (mdb_fetch_row(table)) {
            ++rows;
            for (MdbColumn *column : longColumns) {
                if (column->cur_value_len == 0)
                    continue;
                size_t size = 0;
                g_free(mdb_ole_read_full(mdb, column, &size));
            }
        }
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return rows;
}

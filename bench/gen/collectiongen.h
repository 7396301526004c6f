#pragma once

#include <QString>

// Synthetic collections for benchmarks: realistic bodies (about 1.5 KB on average, plain and RTF
// mixed), topics drawn from a few hundred names, some null fields. Same seed, same file.
void generateCollection(const QString &path, int illustrations, int sermons, unsigned seed = 1);

// The folder that keeps generated collections between runs: NUV_BENCH_CACHE when set, else bench-cache in the
// build folder, beside the folder of the running executable.
QString benchmarkCacheDir();

// A generated collection of the given size, built once and kept in the benchmark cache folder.
QString cachedCollection(int illustrations, int sermons);

// Builds the text index of a collection file in place, as the program does when it opens one without.
void indexCollection(const QString &path);

// The cached collection of that size with its text index, a copy kept beside it.
QString cachedIndexedCollection(int illustrations, int sermons);

// A supplement for a generated collection of `collection` illustrations: its tblCommand updates `updated`
// of them, withdraws `deleted` others and adds `added` new ones, each task reading a table of its own
// (UpdIll, OldIll, NewIll) made like Illustrations.
struct SupplementSize
{
    int collection = 0;
    int added = 0;
    int updated = 0;
    int deleted = 0;
};

void generateSupplement(const QString &path, const SupplementSize &size, unsigned seed = 2);

// A generated supplement of the given size, built once and kept in the benchmark cache folder.
QString cachedSupplement(const SupplementSize &size);

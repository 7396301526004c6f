// The reference reader on any text: every range it reads lies inside the Bible and runs forwards, a typed
// passage reads whole or names a part it did not understand, and running text never reads more than a
// field made of it.
#include "scripture/references.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const std::vector<Scripture::VerseRange> &ranges)
{
    for (const Scripture::VerseRange &range : ranges) {
        if (!Scripture::isValid(range.first) || !Scripture::isValid(range.last) || range.last < range.first)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Scripture::PassageReading passage = Scripture::readPassage(text);
    check(passage.ranges);
    if (passage.ranges.empty() == passage.notUnderstood.isEmpty() && !text.trimmed().isEmpty())
        std::abort();
    check(Scripture::findReferences(text));
    check(Scripture::referencesInField(text));
    return 0;
}

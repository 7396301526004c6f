#include "jetsupplementfiles.h"

#include "legacy/jetfile.h"
#include "store/schema.h"

std::optional<QString> JetSupplementFiles::open(const QString &chosenPath)
{
    release();
    // A Jet file without a command table is no supplement, as a native one is not: the import says so in
    // its own words instead of the reader's.
    if (isJetFile(chosenPath) && !JetFile(chosenPath).table(Schema::command().name))
        return std::nullopt;
    m_copy = prepareSupplement(chosenPath);
    return supplementFileToOpen(chosenPath, m_copy);
}

void JetSupplementFiles::release()
{
    m_copy.reset();
}

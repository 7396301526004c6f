#pragma once

#include "legacy/legacysupplement.h"
#include "maint/supplementfiles.h"

// Supplements as the import reads them: a native file as it is, a legacy Access (Jet) file through a
// native copy in the temporary folder, which goes when the import lets it go (or with this object).
class JetSupplementFiles : public SupplementFiles
{
public:
    std::optional<QString> open(const QString &chosenPath) override;
    void release() override;

private:
    TemporarySupplement m_copy;
};

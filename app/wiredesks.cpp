// Several desks on one server collection: the note of changes made at another desk, and Refresh Results.

#include "deskwatch.h"
#include "tformmain.h"

#include "platform/errordisplay.h"
#include "search/searchcontroller.h"
#include "store/tdaotable.h"

#include <QAction>

void TFormMain::wireDesks()
{
    m_deskWatch = new DeskWatch(
        MainDatabase, {TableIllustrations, TableSermons}, [this](DeskNote note) { setDeskNote(note); }, this);
    connect(m_commands.MMSRefreshResults, &QAction::triggered, this, guarded([this] {
        m_deskWatch->refresh();
        const TDaoTable *shown = m_search->resultDataset(m_search->shownResultKind());
        if (shown && shown->Active())
            setStatusText(1, QString::asprintf("Results: %d", shown->RecordCount()));
    }));
}

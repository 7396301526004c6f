#include "trecordtoolbar.h"

#include "platform/themeicon.h"

#include <QAction>
#include <QEvent>
#include <QStyle>
#include <QToolButton>

namespace {

struct ButtonDef
{
    const char *illustrationName;
    const char *sermonName;
    const char *caption;
    // Null where the button has no hint.
    const char *illustrationHint;
    const char *sermonHint;
    const char *themeIcon;
    QStyle::StandardPixmap fallbackIcon;
};

const ButtonDef kButtons[TRecordToolBar::ButtonCount] = {
    {"ToolBtnNewIRecord", "ToolBtnNewSRecord", "New", "Add new illustration record", "Add a new Sermon record",
        "document-new", QStyle::SP_FileIcon},
    {"ToolBtnDeleteIRecord", "ToolBtnDeleteSRecord", "Delete", nullptr, "Delete Sermon record", "edit-delete",
        QStyle::SP_TrashIcon},
    {"ToolBtnUpdateIRecord", "ToolBtnUpdateSRecord", "Update", nullptr, "Update Sermon record", "document-save",
        QStyle::SP_DialogSaveButton},
    {"ToolBtnCancelIUpdate", "ToolBtnCancelSUpdate", "Cancel", nullptr, "Cancel Sermon record update", "dialog-cancel",
        QStyle::SP_DialogCancelButton},
    {"ToolBtnFirstIRecord", "ToolBtnFirstSRecord", "First", "View first record", "View first record", "go-first",
        QStyle::SP_MediaSkipBackward},
    {"ToolBtnPreviousIRecord", "ToolBtnPreviousSRecord", "Prev", "View previous record", "View previous record",
        "go-previous", QStyle::SP_MediaSeekBackward},
    {"ToolBtnNextIRecord", "ToolBtnNextSRecord", "Next", "View next record", "View next record", "go-next",
        QStyle::SP_MediaSeekForward},
    {"ToolBtnLastIRecord", "ToolBtnLastSRecord", "Last", "View last record", "View last record", "go-last",
        QStyle::SP_MediaSkipForward},
    {"ToolBtnIFont", "ToolBtnSFont", "Font", nullptr, "Sermon Font", "preferences-desktop-font",
        QStyle::SP_FileDialogDetailedView},
    {"ToolBtnIFind", "ToolBtnSFind", "Find", "Find detail text", "Find Sermon text", "edit-find",
        QStyle::SP_FileDialogContentsView},
    {"ToolBtnIFindNext", "ToolBtnSFindNext", "Find Next", "Find next detail text", "Find next sermon text",
        "go-down-search", QStyle::SP_ArrowDown},
};

} // namespace

TRecordToolBar::TRecordToolBar(RecordKind kind, QWidget *parent)
    : QToolBar(parent)
    , m_kind(kind)
{
    const bool illustrations = kind == RecordKind::Illustrations;
    setObjectName(illustrations ? QStringLiteral("ToolBarEditI") : QStringLiteral("ToolBarEditS"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (int i = 0; i < ButtonCount; ++i) {
        const ButtonDef &def = kButtons[i];
        const QString name = QString::fromLatin1(illustrations ? def.illustrationName : def.sermonName);
        QAction *action = addAction(themeIcon(def.themeIcon, def.fallbackIcon), QString::fromLatin1(def.caption));
        action->setObjectName(name);
        m_actions[i] = action;
        const char *hint = illustrations ? def.illustrationHint : def.sermonHint;
        if (hint)
            action->setToolTip(QString::fromLatin1(hint));
        QToolButton *widget = button(Button(i));
        // Qt falls back to the caption where a button has no hint of its own.
        if (!hint)
            widget->installEventFilter(this);
        widget->setObjectName(name);
        widget->setAutoRaise(true);
        widget->setFixedSize(52, 37);
        // Keyboard focus stays in the record's fields.
        widget->setFocusPolicy(Qt::NoFocus);
        action->setEnabled(i == New);
        action->setVisible(i != Update && i != Cancel);
    }
}

QToolButton *TRecordToolBar::button(Button button) const
{
    return qobject_cast<QToolButton *>(widgetForAction(m_actions[button]));
}

bool TRecordToolBar::hasHint(Button button) const
{
    const ButtonDef &def = kButtons[button];
    return (m_kind == RecordKind::Illustrations ? def.illustrationHint : def.sermonHint) != nullptr;
}

bool TRecordToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && qobject_cast<QToolButton *>(watched)) {
        event->ignore();
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}

bool TRecordToolBar::isEditing() const
{
    return m_actions[Update]->isVisible();
}

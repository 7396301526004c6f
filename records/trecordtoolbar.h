#pragma once

#include "store/recordkind.h"

#include <QToolBar>

class QAction;
class QToolButton;

// The edit toolbar of a result page: ToolBarEditI for illustrations, ToolBarEditS for sermons, with the
// same eleven buttons. Each button is a QAction shown as a QToolButton; both carry the button's name.
// Enabled and visible are the actions' own.
class TRecordToolBar : public QToolBar
{
    Q_OBJECT

public:
    enum Button
    {
        New,
        Delete,
        Update,
        Cancel,
        First,
        Previous,
        Next,
        Last,
        Font,
        Find,
        FindNext,
        ButtonCount
    };

    explicit TRecordToolBar(RecordKind kind, QWidget *parent = nullptr);

    RecordKind kind() const { return m_kind; }
    QAction *action(Button button) const { return m_actions[button]; }
    QToolButton *button(Button button) const;
    // Editing mode: Update is visible.
    bool isEditing() const;
    // Whether the button shows a hint; the others show none, not even their caption.
    bool hasHint(Button button) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordKind m_kind;
    QAction *m_actions[ButtonCount] = {};
};

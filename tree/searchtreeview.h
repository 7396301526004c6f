#pragma once

#include "searchtreedata.h"

#include <QTreeWidget>

// What the tree control hands on of its events; the tree's manager implements it.
class SearchTreeEvents
{
public:
    virtual ~SearchTreeEvents() = default;

    // Whether dragged may be dropped at pos (viewport coordinates).
    virtual bool TreeViewSearchDragOver(QTreeWidgetItem *dragged, const QPoint &pos) const = 0;
    virtual void TreeViewSearchDragDrop(QTreeWidgetItem *dragged, const QPoint &pos) = 0;
    virtual void TreeViewSearchDblClick() = 0;
    // Delete deletes, F2 starts editing the selected node's caption.
    virtual void TreeViewSearchKeyUp(int key) = 0;
};

// The tree control of the search-tree pane (object name TreeViewSearch). Its events go to the handler
// attached to it; the control itself only knows where things are.
class SearchTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit SearchTreeView(QWidget *parent = nullptr);

    // nullptr detaches the handler.
    void setEvents(SearchTreeEvents *events) { m_events = events; }

    // The node the tree commands act on; nullptr when nothing is selected.
    QTreeWidgetItem *selectedNode() const;
    // Selects node, or clears the selection for nullptr.
    void setSelectedNode(QTreeWidgetItem *node);
    // Starts in-place editing of the node's caption.
    void editCaption(QTreeWidgetItem *node);

    enum class DropPlace
    {
        OnNode, // on a node's label or icon
        BeforeNode, // on the indent area left of a node
        EmptySpace, // below the last node
        Elsewhere // beside a label: nothing happens there
    };
    struct DropTarget
    {
        DropPlace place = DropPlace::Elsewhere;
        QTreeWidgetItem *node = nullptr;
    };
    // What lies under a point of the viewport.
    DropTarget dropTargetAt(const QPoint &pos) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool isOwnDrag(const QDropEvent *event) const;

    SearchTreeEvents *m_events = nullptr;
    QTreeWidgetItem *m_dragged = nullptr;
};

// The kind stored in a node (its image index).
int searchTreeNodeKind(const QTreeWidgetItem *node);
// The record of a saved search or bookmark; a default record for other nodes.
SearchTreeData searchTreeNodeData(const QTreeWidgetItem *node);
void setSearchTreeNodeData(QTreeWidgetItem *node, const SearchTreeData &data);
// A new node of a kind, with its image and an editable caption, not yet in a tree.
QTreeWidgetItem *createSearchTreeNode(const QString &caption, int kind);

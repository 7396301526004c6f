#include "searchtreeview.h"

#include "searchtreeicons.h"

#include "platform/errordisplay.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

constexpr int KindRole = Qt::UserRole;
constexpr int DataRole = Qt::UserRole + 1;

QString nodeMimeType()
{
    return QStringLiteral("application/x-nuv-search-tree-node");
}

// A caption edited down to nothing would cut the node, its subtree and the siblings after it from the
// saved tree, so such an edit keeps the caption it had.
class CaptionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && line->text().trimmed().isEmpty())
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

int searchTreeNodeKind(const QTreeWidgetItem *node)
{
    return node ? node->data(0, KindRole).toInt() : 0;
}

SearchTreeData searchTreeNodeData(const QTreeWidgetItem *node)
{
    return node ? node->data(0, DataRole).value<SearchTreeData>() : SearchTreeData {};
}

void setSearchTreeNodeData(QTreeWidgetItem *node, const SearchTreeData &data)
{
    node->setData(0, DataRole, QVariant::fromValue(data));
}

QTreeWidgetItem *createSearchTreeNode(const QString &caption, int kind)
{
    auto *node = new QTreeWidgetItem(QStringList {caption});
    node->setData(0, KindRole, kind);
    node->setIcon(0, searchTreeIcon(kind));
    node->setFlags(
        Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    return node;
}

SearchTreeView::SearchTreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeViewSearch"));
    setAccessibleName(QStringLiteral("Saved searches and bookmarks"));
    setColumnCount(1);
    setHeaderHidden(true);
    // A screen reader still reads the hidden header: a name in place of the toolkit's "1". The hidden header
    // need not hear of it: it would measure its font at once, while the fonts are still loading at start-up.
    {
        const QSignalBlocker quiet(model());
        setHeaderLabel(QStringLiteral("Searches, bookmarks and folders"));
    }
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts only from the commands and F2 (on key release), never from a click.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new CaptionDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Qt's indicator shows its own above/below/on rule, not the one the drop follows.
    setDropIndicatorShown(false);
}

QTreeWidgetItem *SearchTreeView::selectedNode() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void SearchTreeView::setSelectedNode(QTreeWidgetItem *node)
{
    if (node) {
        setCurrentItem(node);
        return;
    }
    setCurrentItem(nullptr);
    clearSelection();
}

void SearchTreeView::editCaption(QTreeWidgetItem *node)
{
    if (!node)
        return;
    scrollToItem(node);
    editItem(node, 0);
}

SearchTreeView::DropTarget SearchTreeView::dropTargetAt(const QPoint &pos) const
{
    if (!viewport()->rect().contains(pos))
        return {};
    QTreeWidgetItem *node = itemAt(pos);
    if (!node)
        return {DropPlace::EmptySpace, nullptr};
    const QRect cell = visualItemRect(node);
    if (pos.x() < cell.left())
        return {DropPlace::BeforeNode, node};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = indexFromItem(node, 0);
    option.rect = cell;
    const int labelWidth = itemDelegateForIndex(index)->sizeHint(option, index).width();
    if (pos.x() < cell.left() + labelWidth)
        return {DropPlace::OnNode, node};
    return {DropPlace::Elsewhere, node};
}

void SearchTreeView::startDrag(Qt::DropActions)
{
    QTreeWidgetItem *node = currentItem();
    if (!node)
        return;
    // Our own drag payload: Qt's default would remove the source rows itself after a move.
    auto *mime = new QMimeData;
    mime->setData(nodeMimeType(), QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(node->icon(0).pixmap(iconSize()));
    m_dragged = node;
    drag->exec(Qt::MoveAction);
    m_dragged = nullptr;
}

bool SearchTreeView::isOwnDrag(const QDropEvent *event) const
{
    return event->source() == this && m_dragged && event->mimeData()->hasFormat(nodeMimeType());
}

void SearchTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isOwnDrag(event)) {
        event->ignore();
        return;
    }
    setState(DraggingState);
    event->acceptProposedAction();
}

void SearchTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class scrolls near the edges; whether the drop is taken is decided here.
    QTreeWidget::dragMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    bool accepted = false;
    if (isOwnDrag(event) && m_events)
        runGuarded([&] { accepted = m_events->TreeViewSearchDragOver(m_dragged, pos); });
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SearchTreeView::dropEvent(QDropEvent *event)
{
    stopAutoScroll();
    setState(NoState);
    if (!isOwnDrag(event) || !m_events) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    runGuarded([&] { m_events->TreeViewSearchDragDrop(m_dragged, pos); });
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SearchTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (m_events)
        runGuarded([this] { m_events->TreeViewSearchDblClick(); });
}

void SearchTreeView::keyReleaseEvent(QKeyEvent *event)
{
    QTreeWidget::keyReleaseEvent(event);
    if (m_events && !event->isAutoRepeat()) {
        const int key = event->key();
        runGuarded([this, key] { m_events->TreeViewSearchKeyUp(key); });
    }
}

#pragma once

#include "resultlayout.h"

#include <QFont>
#include <QWidget>

#include <optional>
#include <vector>

class EdgeLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSplitter;
class TDaoDBGrid;
class TDaoTable;
class TDataSource;
class TDBRichEdit;
struct ResultFieldDef;

// The body of a result page (PanelMainI or PanelMainS): the top area with the grid and the top detail
// panel, the splitter, and the lower area with the detail or simple panel above the record body.
// One class serves both record kinds; the fields, columns and sizes come from the record kind.
// The contents are built when the page is first shown or a part is first asked for; settings given
// before then are kept and applied at that time.
class ResultsView : public QWidget
{
    Q_OBJECT

public:
    // Builds the page of the kind's records, bound to the page's data source.
    ResultsView(RecordKind kind, TDataSource *dataSource, QWidget *parent = nullptr);

    RecordKind kind() const { return m_kind; }
    TDataSource *dataSource() const { return m_dataSource; }
    bool isBuilt() const { return m_splitter; }
    void ensureBuilt();
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    TDaoDBGrid *grid();
    TDBRichEdit *body();
    // DBEditIDTitle / DBEditSDTitle.
    QWidget *titleEdit();
    QWidget *topArea();
    QWidget *topDetailPanel();
    QWidget *detailPanel();
    QWidget *simplePanel();
    QSplitter *splitter();
    // DBGridFont.
    void setGridFont(const QFont &font);

    // Places the top detail panel at its edge of the top area and raises the top area to its minimum.
    void applyTopArea(const ResultLayout::TopArea &area);
    ResultLayout::Edge detailEdge() const { return m_edge; }
    void setSimplePanelVisible(bool visible);
    void setDetailPanelsVisible(bool visible);

    // The illustration page's splitter (SplitterMain1) refuses top areas that are not above its
    // minimum size.
    void setSplitterMinimumSize(int size);
    int splitterMinimumSize() const { return m_splitterMinimum; }

    int topAreaHeight() const;
    int gridHeight() const;
    void setTopAreaHeight(int height);
    // The top area's height from the ratio read at start-up, raised to the least height of the layout applied.
    void applyStartHeight(int height);

    // The numeric fields shown after a search stand at the left like the text fields.
    void leftAlignNumberFields();

    // A click on a column title of the page's grid (DBGridResults1 or DBGridResults2): sort by that column.
    void TitleClick(int column);
    // TableIllustrationsAfterScroll / TableSermonsAfterScroll: plain bodies take the body font.
    void AfterScroll(const QFont &memoFont);

Q_SIGNALS:
    // The user dragged the page's splitter (SplitterMain1 or SplitterMain2).
    void splitterMoved();
    // The contents now exist.
    void built();

private:
    void build();
    void applyPending();
    void buildTopDetail(const std::vector<ResultFieldDef> &fields);
    void relayoutTopDetail();
    void orderTabs();
    QWidget *makeField(const ResultFieldDef &def, QWidget *panel);

    RecordKind m_kind;
    TDataSource *m_dataSource;
    QSplitter *m_splitter = nullptr;
    QWidget *m_topArea = nullptr;
    EdgeLayout *m_topLayout = nullptr;
    QScrollArea *m_lowerArea = nullptr;
    TDaoDBGrid *m_grid = nullptr;
    QWidget *m_topDetail = nullptr;
    QWidget *m_titleEdit = nullptr;
    QWidget *m_detail = nullptr;
    QWidget *m_simple = nullptr;
    QWidget *m_memoPanel = nullptr;
    TDBRichEdit *m_body = nullptr;
    std::vector<std::pair<QLabel *, QWidget *>> m_topDetailFields;
    std::vector<QWidget *> m_lowerFields;
    std::vector<QLineEdit *> m_numberFields;
    ResultLayout::Edge m_edge = ResultLayout::Edge::None;
    int m_splitterMinimum = 0;
    int m_topMinimum = 0;
    ResultSortState m_sort;

    // Settings given before the contents were built.
    std::optional<ResultLayout::TopArea> m_pendingTopArea;
    std::optional<int> m_pendingTopHeight;
    std::optional<bool> m_pendingSimpleVisible;
    std::optional<bool> m_pendingDetailVisible;
    bool m_splitterMinimumGiven = false;
    std::optional<QFont> m_pendingGridFont;
    std::optional<QFont> m_pendingMemoFont;
    bool m_numbersLeft = false;
};

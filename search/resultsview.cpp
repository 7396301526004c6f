#include "resultsview.h"

#include "edgelayout.h"
#include "searchread.h"

#include "dbui/tdaodbgrid.h"
#include "dbui/tdatasource.h"
#include "dbui/tdbedit.h"
#include "dbui/tdbmemo.h"
#include "dbui/tdbrichedit.h"
#include "platform/accessiblenames.h"
#include "platform/errordisplay.h"
#include "platform/waitcursor.h"
#include "store/tdaotable.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTextDocument>

namespace {

enum class Panel
{
    TopDetail,
    Detail,
    Simple,
};

enum class Control
{
    Edit,
    Memo,
};

// Heights of the lower area's panels; the Part fixes only the top area's sizes.
constexpr int detailPanelHeight = 112;
constexpr int simplePanelHeight = 64;
constexpr int splitterPaneMinimum = 30;
constexpr int bodyMinimumLines = 5;

void keepSelectionVisible(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(
        QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::HighlightedText));
    widget->setPalette(palette);
}

QWidget *namedPanel(const char *name, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

} // namespace

struct ResultFieldDef
{
    Panel panel;
    const char *label;
    const char *control;
    const char *column;
    const char *hint;
    Control kind = Control::Edit;
    bool readOnly = false;
    // Integer fields, which the toolkit aligns right until a search aligns them left.
    bool number = false;
};

namespace {

struct PageDef
{
    const char *panelMainTop;
    const char *splitter;
    const char *panelMainClient;
    const char *grid;
    const char *topDetail;
    const char *detail;
    const char *simple;
    const char *memoPanel;
    const char *body;
    const char *bodyColumn;
    const char *bodyLabel;
    QList<TColumn> columns;
};

const PageDef illustrationPage {"PanelMainITop", "SplitterMain1", "PanelMainIClient", "DBGridResults1",
    "PanelResultsTopDetail1", "PanelResultsDetail1", "PanelResultsSimple1", "PanelResultsMemo1", "DBMemoIllustration",
    "Illustration", "Details:",
    {
        {QStringLiteral("Title"), {}, 212, true},
        {QStringLiteral("Author"), {}, 418, true},
        {QStringLiteral("Source"), {}, 248, true},
        {QStringLiteral("Date"), {}, 78, true},
        {QStringLiteral("Date used"), {}, 58, true},
        {QStringLiteral("Topics"), {}, 64, false},
        {QStringLiteral("Text"), {}, 64, false},
        {QStringLiteral("Typist"), {}, 64, false},
        {QStringLiteral("Entered"), {}, 64, false},
    }};

const PageDef sermonPage {"PanelMainSTop", "SplitterMain2", "PanelMainSClient", "DBGridResults2",
    "PanelResultsTopDetail2", "PanelResultsDetail2", "PanelResultsSimple2", "PanelResultsMemo2", "DBMemoSermon",
    "Sermon", "Sermon:",
    {
        {QStringLiteral("Title"), {}, 502, true},
        {QStringLiteral("Main Text"), {}, 222, true},
        {QStringLiteral("Preacher"), {}, 269, true},
        {QStringLiteral("Series"), {}, 356, true},
        {QStringLiteral("Note"), {}, 64, false},
        {QStringLiteral("Secondary text"), {}, 64, false},
        {QStringLiteral("Type"), {}, 64, false},
        {QStringLiteral("KeyIdeas"), {}, 64, false},
        {QStringLiteral("DatePreached"), {}, 64, false},
        {QStringLiteral("Location"), {}, 64, false},
        {QStringLiteral("Personal_note"), {}, 64, false},
        {QStringLiteral("Typist"), {}, 64, false},
        {QStringLiteral("Date entered"), {}, 64, false},
    }};

} // namespace

namespace {

std::vector<ResultFieldDef> fieldsOf(RecordKind kind)
{
    using F = ResultFieldDef;
    if (kind == RecordKind::Illustrations) {
        return {
            F {Panel::TopDetail, "Title:", "DBEditIDTitle", "Title", "Title of the illustration"},
            F {Panel::TopDetail, "Author:", "DBEditIDAuthor", "Author", "Author of the illustration"},
            F {Panel::TopDetail, "Source:", "DBEditIDSource", "Source", "Source of the illustration"},
            F {Panel::TopDetail, "Entered:", "DBEditIDEntered", "Entered", "Date the illustration was entered"},
            F {Panel::TopDetail, "Used:", "DBEditIDUsed", "Date used", "Date that the illustration was used"},
            F {Panel::TopDetail, "Number:", "DBEditIDNumber", "Number", "Unique number for this illustration",
                Control::Edit, true, true},
            F {Panel::TopDetail, "Modified:", "DBEditIDModified", "Last Modified",
                "Date the illustration was last modified", Control::Edit, true},
            F {Panel::TopDetail, "Typist:", "DBEditIDTypist", "Typist", "Typist of the illustration"},
            F {Panel::TopDetail, "Typist 2:", "DBEditIDTypist2", "Typist2", "2nd typist of the illustration"},
            F {Panel::Detail, "Topics:", "DBMemoIDTopics", "Topics",
                "A list of topics that the current illustration is about", Control::Memo},
            F {Panel::Detail, "Text:", "DBMemoIDText", "Text", "List of Bible verses for the current illustration",
                Control::Memo},
            F {Panel::Detail, "Page:", "DBEditIDPage", "Page", "Page from the source of the illustration"},
            F {Panel::Detail, "Morvane ID:", "DBEditIDMorvaneId", "MorvaneID", "Morvane unique id number",
                Control::Edit, true, true},
            F {Panel::Detail, "Rating:", "DBEditIDRating", "Rating",
                "The rating for the illustration. Can be used to mark records you would use", Control::Edit, false,
                true},
            F {Panel::Detail, "Don't Update:", "DBEditIDDoNotUpdate", "do_not_update",
                "If there is any character in here, then this record will not be modified on database updates"},
            F {Panel::Detail, "Date:", "DBEditIDDate", "Date", "The date of the illustration"},
            F {Panel::Simple, "Topics:", "DBMemoISTopics", "Topics",
                "A list of topics that the current illustration is about", Control::Memo},
            F {Panel::Simple, "Text:", "DBMemoISText", "Text", "List of Bible verses for the current illustration",
                Control::Memo},
        };
    }
    return {
        F {Panel::TopDetail, "Title:", "DBEditSDTitle", "Title", "Title of the sermon"},
        F {Panel::TopDetail, "Preacher:", "DBEditSDPreacher", "Preacher", "The person who preached the sermon"},
        F {Panel::TopDetail, "Series:", "DBEditSDSeries", "Series", "The series that the sermon was part of"},
        F {Panel::TopDetail, "Location:", "DBEditSDLocation", "Location", "Location that the sermon was preached from"},
        F {Panel::TopDetail, "Main Text:", "DBEditSDMainText", "Main Text", "Main Bible text for the sermon"},
        F {Panel::TopDetail, "Sec Text:", "DBEditSDSecText", "Secondary text", "Second Bible text for the sermon"},
        F {Panel::TopDetail, "Typist:", "DBEditSDTypist", "Typist", "Typist of the sermon"},
        F {Panel::TopDetail, "Morvane ID:", "DBEditSDId", "Morv-serm-ID", "Record ID Number", Control::Edit, true,
            true},
        F {Panel::TopDetail, "Entered:", "DBEditSDEntered", "Date entered", "Date the sermon was entered"},
        F {Panel::TopDetail, "Preached:", "DBEditSDPreached", "DatePreached", "Date the sermon was preached"},
        F {Panel::TopDetail, "SermonID:", "DBEditSD", "SermonID", "Date the sermon was entered", Control::Edit, false,
            true},
        F {Panel::Detail, "Topics:", "DBMemoSDTopics", "KeyIdeas", "Topics that the sermon relate to", Control::Memo},
        F {Panel::Detail, "Note:", "DBEditSDNote", "Note", "Extra Note"},
        F {Panel::Detail, "Do Not Update:", "DBEditSDDoNotUpdate", "Do_not_update",
            "If there is any character in here, then this record will not be modified on database updates"},
        F {Panel::Detail, "My Note:", "DBEditSDPersonalNote", "Personal_note", "Personal note about the sermon"},
        F {Panel::Simple, "Topics:", "DBMemoSSTopics", "KeyIdeas", "Topics that the sermon relate to", Control::Memo},
    };
}

} // namespace

ResultsView::ResultsView(RecordKind kind, TDataSource *dataSource, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_dataSource(dataSource)
{ }

void ResultsView::setVisible(bool visible)
{
    // Built before showing so the new children are shown with the page, not a moment later.
    if (visible)
        ensureBuilt();
    QWidget::setVisible(visible);
}

void ResultsView::ensureBuilt()
{
    if (isBuilt())
        return;
    build();
    applyPending();
    Q_EMIT built();
}

TDaoDBGrid *ResultsView::grid()
{
    ensureBuilt();
    return m_grid;
}

TDBRichEdit *ResultsView::body()
{
    ensureBuilt();
    return m_body;
}

QWidget *ResultsView::titleEdit()
{
    ensureBuilt();
    return m_titleEdit;
}

QWidget *ResultsView::topArea()
{
    ensureBuilt();
    return m_topArea;
}

QWidget *ResultsView::topDetailPanel()
{
    ensureBuilt();
    return m_topDetail;
}

QWidget *ResultsView::detailPanel()
{
    ensureBuilt();
    return m_detail;
}

QWidget *ResultsView::simplePanel()
{
    ensureBuilt();
    return m_simple;
}

QSplitter *ResultsView::splitter()
{
    ensureBuilt();
    return m_splitter;
}

void ResultsView::applyPending()
{
    if (m_pendingTopArea)
        applyTopArea(*m_pendingTopArea);
    if (m_pendingTopHeight)
        setTopAreaHeight(*m_pendingTopHeight);
    if (m_pendingSimpleVisible)
        setSimplePanelVisible(*m_pendingSimpleVisible);
    if (m_pendingDetailVisible)
        setDetailPanelsVisible(*m_pendingDetailVisible);
    if (m_splitterMinimumGiven)
        setSplitterMinimumSize(m_splitterMinimum);
    if (m_pendingGridFont)
        setGridFont(*m_pendingGridFont);
    if (m_numbersLeft)
        leftAlignNumberFields();
    if (m_pendingMemoFont)
        AfterScroll(*m_pendingMemoFont);
    m_pendingTopArea.reset();
    m_pendingSimpleVisible.reset();
    m_pendingDetailVisible.reset();
    m_pendingGridFont.reset();
    m_pendingMemoFont.reset();
}

void ResultsView::build()
{
    const PageDef &page = m_kind == RecordKind::Illustrations ? illustrationPage : sermonPage;
    const std::vector<ResultFieldDef> fields = fieldsOf(m_kind);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QLatin1String(page.splitter));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->installEventFilter(this);
    layout->addWidget(m_splitter);

    m_topArea = namedPanel(page.panelMainTop, m_splitter);

    m_grid = new TDaoDBGrid(m_topArea);
    m_grid->setObjectName(QLatin1String(page.grid));
    m_grid->setAccessibleName(m_kind == RecordKind::Illustrations ? QStringLiteral("Illustration results")
                                                                  : QStringLiteral("Sermon results"));
    m_grid->setToolTip(QStringLiteral("List of illustions that match the current search criteria "));
    m_grid->setDataSource(m_dataSource);
    m_grid->setColumns(page.columns);
    m_grid->setMultiSelect(true);
    m_grid->setShowCheckBoxes(true);
    m_grid->setAutoSizeColumns(true);
    m_grid->setShowGridMenu(true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    keepSelectionVisible(m_grid);
    connect(m_grid, &TDaoDBGrid::TitleClick, this, guarded([this](int column) { TitleClick(column); }));

    m_topDetail = namedPanel(page.topDetail, m_topArea);
    m_topLayout = new EdgeLayout(m_grid, m_topDetail, m_topArea);

    // The lower area scrolls when the page is too low for its panels and a few lines of the body, so that no
    // field is ever cut off or drawn over.
    m_lowerArea = new QScrollArea(m_splitter);
    m_lowerArea->setObjectName(QLatin1String(page.panelMainClient));
    m_lowerArea->setFrameShape(QFrame::NoFrame);
    m_lowerArea->setFocusPolicy(Qt::NoFocus);
    m_lowerArea->setWidgetResizable(true);
    auto *lowerContents = new QWidget(m_lowerArea);
    auto *lower = new QVBoxLayout(lowerContents);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    m_detail = namedPanel(page.detail, lowerContents);
    m_detail->setFixedHeight(detailPanelHeight);
    m_simple = namedPanel(page.simple, lowerContents);
    m_simple->setFixedHeight(simplePanelHeight);
    m_memoPanel = namedPanel(page.memoPanel, lowerContents);
    lower->addWidget(m_detail);
    lower->addWidget(m_simple);
    lower->addWidget(m_memoPanel, 1);
    m_lowerArea->setWidget(lowerContents);
    // Tab into the lower area from the grid or the top detail panel brings the field into view.
    connect(qApp, &QApplication::focusChanged, this, [this, lowerContents](QWidget *, QWidget *now) {
        if (now && lowerContents->isAncestorOf(now))
            m_lowerArea->ensureWidgetVisible(now, 0, 0);
    });

    m_splitter->addWidget(m_topArea);
    m_splitter->addWidget(m_lowerArea);
    // A screen reader reads a widget's children in their order: the top area first.
    m_topArea->lower();
    markAsSeparator(m_splitter->handle(1));
    m_splitter->handle(1)->setAccessibleName(QStringLiteral("Divider between the result list and the record"));
    // A splitter keeps at least this much on either side; the illustration page raises it for the top.
    m_topArea->setMinimumHeight(splitterPaneMinimum);
    m_lowerArea->setMinimumHeight(splitterPaneMinimum);
    // The top area keeps its height when the page grows or shrinks, as a top-aligned panel does.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    connect(m_splitter, &QSplitter::splitterMoved, this, &ResultsView::splitterMoved);

    buildTopDetail(fields);

    // Detail panel: the two memo boxes side by side, then the short fields.
    auto *detailLayout = new QHBoxLayout(m_detail);
    detailLayout->setContentsMargins(4, 2, 4, 2);
    auto *detailFields = new QGridLayout;
    detailFields->setVerticalSpacing(2);
    int detailRow = 0;
    auto *simpleLayout = new QHBoxLayout(m_simple);
    simpleLayout->setContentsMargins(4, 2, 4, 2);
    for (const ResultFieldDef &def : fields) {
        if (def.panel == Panel::TopDetail)
            continue;
        QWidget *panel = def.panel == Panel::Detail ? m_detail : m_simple;
        auto *label = new QLabel(QLatin1String(def.label), panel);
        QWidget *control = makeField(def, panel);
        label->setBuddy(control);
        m_lowerFields.push_back(control);
        if (def.kind == Control::Memo) {
            auto *column = new QVBoxLayout;
            column->setSpacing(1);
            column->addWidget(label);
            column->addWidget(control, 1);
            (def.panel == Panel::Detail ? detailLayout : simpleLayout)->addLayout(column, 1);
        } else {
            detailFields->addWidget(label, detailRow, 0);
            detailFields->addWidget(control, detailRow, 1);
            ++detailRow;
        }
    }
    if (detailRow > 0)
        detailLayout->addLayout(detailFields, 1);

    auto *memoLayout = new QVBoxLayout(m_memoPanel);
    memoLayout->setContentsMargins(4, 2, 4, 4);
    memoLayout->setSpacing(1);
    auto *bodyLabel = new QLabel(QLatin1String(page.bodyLabel), m_memoPanel);
    m_body = new TDBRichEdit(m_memoPanel);
    m_body->setObjectName(QLatin1String(page.body));
    m_body->setDataSource(m_dataSource);
    m_body->setDataField(QLatin1String(page.bodyColumn));
    m_body->setTabChangesFocus(false);
    m_body->setAccessibleDescription(QStringLiteral("Tab types a tab; Ctrl+Tab moves on"));
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    keepSelectionVisible(m_body);
    bodyLabel->setBuddy(m_body);
    // A few lines of the body stay readable however low the page; below that the lower area scrolls.
    m_body->setMinimumHeight(bodyMinimumLines * m_body->fontMetrics().lineSpacing() + 2 * m_body->frameWidth()
        + int(m_body->document()->documentMargin() * 2));
    memoLayout->addWidget(bodyLabel);
    memoLayout->addWidget(m_body, 1);
}

QWidget *ResultsView::makeField(const ResultFieldDef &def, QWidget *panel)
{
    const QString column = QLatin1String(def.column);
    QWidget *control = nullptr;
    if (def.kind == Control::Memo) {
        auto *memo = new TDBMemo(panel);
        memo->setDataSource(m_dataSource);
        memo->setDataField(column);
        memo->setReadOnly(def.readOnly);
        control = memo;
    } else {
        auto *edit = new TDBEdit(panel);
        edit->setDataSource(m_dataSource);
        edit->setDataField(column);
        edit->setReadOnly(def.readOnly);
        if (def.number) {
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_numberFields.push_back(edit);
        }
        control = edit;
    }
    control->setObjectName(QLatin1String(def.control));
    control->setToolTip(QLatin1String(def.hint));
    return control;
}

void ResultsView::buildTopDetail(const std::vector<ResultFieldDef> &fields)
{
    for (const ResultFieldDef &def : fields) {
        if (def.panel != Panel::TopDetail)
            continue;
        auto *label = new QLabel(QLatin1String(def.label), m_topDetail);
        QWidget *control = makeField(def, m_topDetail);
        if (qstrcmp(def.column, "Title") == 0)
            m_titleEdit = control;
        label->setBuddy(control);
        m_topDetailFields.emplace_back(label, control);
    }
}

void ResultsView::relayoutTopDetail()
{
    delete m_topDetail->layout();
    auto *grid = new QGridLayout(m_topDetail);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // A wide, low panel above or below the grid takes the fields in three columns; a tall one beside it, one.
    const bool across = m_edge == ResultLayout::Edge::Top || m_edge == ResultLayout::Edge::Bottom;
    const int columns = across ? 3 : 1;
    const int rows = int((m_topDetailFields.size() + columns - 1) / columns);
    for (int i = 0; i < int(m_topDetailFields.size()); ++i) {
        const int row = i % rows;
        const int column = i / rows;
        grid->addWidget(m_topDetailFields[i].first, row, column * 2);
        grid->addWidget(m_topDetailFields[i].second, row, column * 2 + 1);
        grid->setColumnStretch(column * 2 + 1, 1);
    }
    grid->setRowStretch(rows, 1);
}

void ResultsView::orderTabs()
{
    // Tab walks the page as it is seen: the top detail panel before the grid when it stands left of or above it,
    // then the lower area from the top down.
    std::vector<QWidget *> chain;
    const bool detailFirst = m_edge == ResultLayout::Edge::Left || m_edge == ResultLayout::Edge::Top;
    if (!detailFirst)
        chain.push_back(m_grid);
    for (const auto &field : m_topDetailFields)
        chain.push_back(field.second);
    if (detailFirst)
        chain.push_back(m_grid);
    for (QWidget *panel : {m_detail, m_simple}) {
        for (QWidget *control : m_lowerFields) {
            if (control->parentWidget() == panel)
                chain.push_back(control);
        }
    }
    chain.push_back(m_body);
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // A screen reader reads them in the same order.
    (detailFirst ? m_topDetail : static_cast<QWidget *>(m_grid))->lower();
}

void ResultsView::applyTopArea(const ResultLayout::TopArea &area)
{
    m_edge = area.detailEdge;
    m_topMinimum = area.minimumHeight;
    if (!isBuilt()) {
        m_pendingTopArea = area;
        return;
    }
    m_topLayout->setEdge(area.detailEdge, area.detailSize);
    relayoutTopDetail();
    orderTabs();
    if (topAreaHeight() < area.minimumHeight)
        setTopAreaHeight(area.minimumHeight);
}

void ResultsView::setSimplePanelVisible(bool visible)
{
    if (!isBuilt()) {
        m_pendingSimpleVisible = visible;
        return;
    }
    m_simple->setVisible(visible);
}

void ResultsView::setDetailPanelsVisible(bool visible)
{
    if (!isBuilt()) {
        m_pendingDetailVisible = visible;
        return;
    }
    m_topDetail->setVisible(visible);
    m_detail->setVisible(visible);
}

void ResultsView::setSplitterMinimumSize(int size)
{
    m_splitterMinimum = size;
    m_splitterMinimumGiven = true;
    if (!isBuilt())
        return;
    // The splitter stops the top area at the smallest size it accepts.
    m_topArea->setMinimumHeight(size + 1);
}

bool ResultsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_splitter && (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        && m_pendingTopHeight)
        setTopAreaHeight(*m_pendingTopHeight);
    return QWidget::eventFilter(watched, event);
}

int ResultsView::topAreaHeight() const
{
    if (!isBuilt() || m_pendingTopHeight)
        return m_pendingTopHeight.value_or(0);
    const QList<int> sizes = m_splitter->sizes();
    return sizes.isEmpty() ? 0 : sizes.first();
}

int ResultsView::gridHeight() const
{
    return m_grid && m_grid->isVisible() ? m_grid->height() : 0;
}

void ResultsView::setTopAreaHeight(int height)
{
    if (!isBuilt()) {
        m_pendingTopHeight = height;
        return;
    }
    // A splitter that has not been laid out yet would squeeze the height into its own provisional size;
    // the height waits for the first real one.
    if (!m_splitter->isVisible() || m_splitter->height() <= m_splitter->handleWidth()) {
        m_pendingTopHeight = height;
        return;
    }
    m_pendingTopHeight.reset();
    const int total = m_splitter->height() - m_splitter->handleWidth();
    m_splitter->setSizes({height, std::max(1, total - height)});
}

void ResultsView::applyStartHeight(int height)
{
    // The start-up ratio comes before the layout's raise to the top area's least height, which the page took
    // already, before it had a height to apply the ratio to.
    setTopAreaHeight(std::max(height, m_topMinimum));
}

void ResultsView::setGridFont(const QFont &font)
{
    if (!isBuilt()) {
        m_pendingGridFont = font;
        return;
    }
    m_grid->setFont(font);
}

void ResultsView::leftAlignNumberFields()
{
    m_numbersLeft = true;
    for (QLineEdit *edit : m_numberFields)
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ResultsView::TitleClick(int column)
{
    ensureBuilt();
    TDaoTable *table = m_dataSource->DataSet();
    if (column < 0 || column >= m_grid->Columns().size() || !table)
        return;
    const WaitCursor wait;
    const ResultSortState before = m_sort;
    const QStringList sortedBefore = table->SortedBy();
    const ResultSortState::Step step = m_sort.titleClick(m_grid->Columns().at(column).FieldName, column);
    table->setSortedBy({step.sortText});
    // Sorting a large result takes a while; it runs off the window's thread, and Esc keeps the old order.
    if (!sortSearchResult(*table)) {
        m_sort = before;
        table->setSortedBy(sortedBefore);
        return;
    }

    // The title shows the direction of its sort; the one sorted before goes back to a plain title.
    QHeaderView *header = m_grid->horizontalHeader();
    if (step.restoreColumn || m_sort.direction().isEmpty()) {
        header->setSortIndicatorShown(false);
    }
    if (!m_sort.direction().isEmpty()) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(m_grid->sectionOfColumn(column),
            m_sort.direction() == QLatin1String("ASC") ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

void ResultsView::AfterScroll(const QFont &memoFont)
{
    if (!isBuilt()) {
        m_pendingMemoFont = memoFont;
        return;
    }
    TDaoTable *table = m_dataSource->DataSet();
    TField *field = table ? table->FindField(m_body->DataField()) : nullptr;
    if (!field)
        return;
    if (!field->AsString().startsWith(QLatin1String("{\\rtf")))
        m_body->setDefaultTextFont(memoFont);
}

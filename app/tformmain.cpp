#include "tformmain.h"

#include "appicons.h"
#include "deskwatch.h"
#include "startuplogic.h"
#include "tdialogoptions.h"
#include "toolbardock.h"

#include "dbui/tdatasource.h"
#include "platform/accessiblenames.h"
#include "platform/prompts.h"
#include "platform/startupwarmup.h"
#include "records/recordclipboard.h"
#include "records/recordcommands.h"
#include "records/recordtextoutput.h"
#include "records/trecordtoolbar.h"
#include "search/resultsview.h"
#include "search/searchcontroller.h"
#include "search/searchpage.h"
#include "store/tdaotable.h"
#include "tree/resultgridaccess.h"
#include "tree/searchtreeicons.h"
#include "tree/searchtreemanager.h"
#include "tree/searchtreeview.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TFormMain *FormMain = nullptr;

namespace {

constexpr int kStatusPanelWidths[3] = {200, 100, 50};
constexpr int kFirstRunWidth = 1024;
constexpr int kFirstRunHeight = 720;

QWidget *namedPanel(const char *name, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// The buttons of a toolbar, whether added as actions or as widgets.
QList<QToolButton *> toolBarButtons(const QToolBar *bar)
{
    QList<QToolButton *> buttons;
    for (QAction *action : bar->actions()) {
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
            buttons.append(button);
    }
    return buttons;
}

// The small toolbars beside the tree and on the result pages: 16-pixel images, captions in a small face.
QFont smallCaptionFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    return font;
}

constexpr QSize kTreeButtonWithCaption(38, 36);
constexpr QSize kEditButtonWithCaption(41, 37);

void setToolBarCaptions(QToolBar *bar, bool on)
{
    bar->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    for (QToolButton *button : toolBarButtons(bar))
        button->setToolButtonStyle(bar->toolButtonStyle());
}

void fitToolBarButtons(QToolBar *bar, QSize withCaptions)
{
    const bool captions = bar->toolButtonStyle() != Qt::ToolButtonIconOnly;
    QSize size = captions ? withCaptions : QSize(16, 16);
    if (captions) {
        // The width is the least a button gets: as on a toolbar that shows captions, the buttons widen
        // together to the longest caption rather than cut it off.
        constexpr int captionMargin = 4;
        const QFontMetrics metrics(bar->font());
        for (const QToolButton *button : toolBarButtons(bar))
            size.setWidth(std::max(size.width(), metrics.horizontalAdvance(button->text()) + 2 * captionMargin));
    }
    for (QToolButton *button : toolBarButtons(bar))
        button->setFixedSize(size);
}

} // namespace

TFormMain::TFormMain(const AppLocations &locations, int splashMs, QWidget *parent)
    : QMainWindow(parent)
    , m_locations(locations)
    , m_splashMs(splashMs)
    , m_gridFont {QApplication::font()}
    , m_memoFontStored {QApplication::font()}
    , MemoFont(std::make_unique<QFont>(QApplication::font()))
{
    setObjectName(QStringLiteral("FormMain"));
    // A first run, without a settings file, opens large enough for a result page's grid, detail fields and
    // body side by side; the settings file keeps whatever size the user gives the window.
    resize(kFirstRunWidth, kFirstRunHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(std::min(kFirstRunWidth, available.width()), std::min(kFirstRunHeight, available.height()));
        move(available.center() - rect().center());
    }

    MainDatabase.setServerPrompts(&m_serverPrompts);
    MainDatabase.setDatabaseType(QStringLiteral("Access"));
    MainDatabase.setUserName(QStringLiteral("Admin"));
    MainDatabase.setSystemDatabase(QStringLiteral("system.mdb"));
    MainDatabase.setLoginPrompt(false);
    MainDatabase.setExclusive(false);
    MainDatabase.setReadOnly(false);
    MainDatabase.setUsesDynamicDao(true);
    MainDatabase.F_Set_DaoVersion(QStringLiteral("3.5"));
    MainDatabase.setWorkspace(QStringLiteral("DaoWorkspace"));
    MainDatabase.setQueryTimeout(60);

    auto dataset = [this](const char *name, const char *table) {
        auto *set = new TDaoTable(this);
        set->setObjectName(QString::fromLatin1(name));
        set->setDatabase(&MainDatabase);
        if (table)
            set->F_Set_TableName(QString::fromLatin1(table));
        return set;
    };
    TableIllustrations = dataset("TableIllustrations", "Illustrations");
    TableSermons = dataset("TableSermons", "Sermons");
    TableQuery = dataset("TableQuery", nullptr);
    auto source = [this](const char *name, TDaoTable *table) {
        auto *dataSource = new TDataSource(this);
        dataSource->setObjectName(QString::fromLatin1(name));
        dataSource->setDataSet(table);
        return dataSource;
    };
    DataSourceIllustrations = source("DataSourceIllustrations", TableIllustrations);
    DataSourceSermons = source("DataSourceSermons", TableSermons);

    // What measures no text is built first, while the font configuration may still be loading.
    buildToolBarSearch();
    buildTreePane();
    buildMainMenu();
    buildPages();
    // The images of the first paint are looked up in the theme now: that needs no fonts either.
    lookUpAppIcons();
    lookUpSearchTreeIcons();
    waitForFontConfig();
    buildStatusBar();
    addPages();

    PanelMain = namedPanel("PanelMain", this);
    auto *mainLayout = new QHBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    SplitterSearch = new QSplitter(Qt::Horizontal, PanelMain);
    SplitterSearch->setObjectName(QStringLiteral("SplitterSearch"));
    SplitterSearch->setChildrenCollapsible(false);
    SplitterSearch->addWidget(PanelTreeView);
    SplitterSearch->addWidget(m_frame.pageControlSearch);
    markAsSeparator(SplitterSearch->handle(1));
    SplitterSearch->handle(1)->setAccessibleName(QStringLiteral("Divider between the search tree and the pages"));
    SplitterSearch->setStretchFactor(1, 1);
    mainLayout->addWidget(SplitterSearch);
    setCentralWidget(PanelMain);
    PanelMain->installEventFilter(this);
    connect(SplitterSearch, &QSplitter::splitterMoved, this, &TFormMain::SplitterSearchMoved);

    wireSearch();
    wireRecords();
    wireDesks();
    FormCreate();
}

TFormMain::~TFormMain()
{
    // The windows and controls go before the data sources and datasets they show, and those before the
    // connection they run on.
    m_searchTree.reset();
    // The datasets' events reach the pages' handlers, which go with the widgets.
    for (TDaoTable *table : {TableIllustrations, TableSermons}) {
        table->AfterScroll = nullptr;
        table->AfterEdit = nullptr;
        table->BeforePost = nullptr;
        table->AfterPost = nullptr;
        table->AfterCancel = nullptr;
    }
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    delete DataSourceIllustrations;
    delete DataSourceSermons;
    delete TableIllustrations;
    delete TableSermons;
    delete TableQuery;
    if (FormMain == this)
        FormMain = nullptr;
}

void TFormMain::buildTreePane()
{
    buildToolBarTree();
    ToolBarTree->setIconSize(QSize(16, 16));
    ToolBarTree->setFont(smallCaptionFont());

    PanelTreeView = new ToolBarDock(ToolBarTree, this);
    PanelTreeView->setObjectName(QStringLiteral("PanelTreeView"));
    TreeViewSearch = new SearchTreeView(PanelTreeView);
    PanelTreeView->setBody(TreeViewSearch);
    setTreeToolBarAlignment(AlignBottom);
    SetTreeToolBarCaptions(true);
}

void TFormMain::buildPages()
{
    // Each result page docks its record toolbar at the edge the settings choose; the page body takes the rest.
    m_frame = SearchController::buildFrame(this, [this](RecordKind kind, QWidget *tab, QWidget *body) {
        const bool illustrations = kind == RecordKind::Illustrations;
        auto *toolBar = new TRecordToolBar(kind, tab);
        toolBar->setIconSize(QSize(16, 16));
        toolBar->setFont(smallCaptionFont());
        auto *dock = new ToolBarDock(toolBar, tab);
        dock->setBody(body);
        dock->setAlignment(AlignTop);
        tab->layout()->addWidget(dock);
        (illustrations ? ToolBarEditI : ToolBarEditS) = toolBar;
        (illustrations ? m_resultDockI : m_resultDockS) = dock;
    });
    SetEditToolBarCaptions(true);
}

// A page control measures its tab captions as the tabs are added.
void TFormMain::addPages()
{
    SearchController::addPages(m_frame);
    // The headers show only once the settings or the options dialog ask for them.
    m_frame.pageControlSearch->tabBar()->setVisible(false);
}

void TFormMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        panel->setFixedWidth(kStatusPanelWidths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        m_statusPanels[i] = panel;
    }
}

void TFormMain::setStatusText(int panel, const QString &text)
{
    if (panel < 0 || panel >= 3)
        return;
    QLabel *label = m_statusPanels[panel];
    label->setText(text);
    // The panels keep their widths; a text cut at the edge (a server and its host) is whole in the tip.
    const bool cut = label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width() - 2 * label->margin();
    label->setToolTip(cut ? text : QString());
}

void TFormMain::setReadOnlyNote(const QString &reason)
{
    setNote(
        reason.isEmpty() ? QString() : readOnlyStatusText(), reason.isEmpty() ? QString() : readOnlyStatusTip(reason));
    // A collection that cannot be written cannot take its index either.
    m_commands.MMTBuildSearchIndex->setEnabled(reason.isEmpty());
}

void TFormMain::setDeskNote(DeskNote note)
{
    switch (note) {
    case DeskNote::None:
        setNote(QString(), QString());
        break;
    case DeskNote::ChangedElsewhere:
        setNote(QString::fromLatin1(kStatusChangedElsewhere), QString::fromLatin1(kTipChangedElsewhere));
        break;
    case DeskNote::ConnectionLost:
        setNote(QString::fromLatin1(kStatusConnectionLost), QString::fromLatin1(kTipConnectionLost));
        break;
    }
}

void TFormMain::setNote(const QString &text, const QString &tip)
{
    QLabel *panel = m_statusPanels[2];
    panel->setText(text);
    panel->setToolTip(tip);
    // The panel grows only as far as the note needs.
    panel->setFixedWidth(std::max(kStatusPanelWidths[2], text.isEmpty() ? 0 : panel->sizeHint().width()));
}

void TFormMain::ActiveControlChanged(QWidget *old, QWidget *now)
{
    // The tree's in-place caption editor is part of the tree.
    if (!now || now == TreeViewSearch || TreeViewSearch->isAncestorOf(now))
        return;
    if (!TreeViewSearch->selectedItems().isEmpty() || TreeViewSearch->currentItem()) {
        TreeViewSearch->clearSelection();
        TreeViewSearch->setCurrentItem(nullptr);
    }
}

void TFormMain::MMFExitClick()
{
    close();
}

void TFormMain::MMFOptionsClick()
{
    prompts().showModal(DialogOptions);
}

void TFormMain::SetSearchTabsVisible(bool show)
{
    m_search->SetSearchTabsVisible(show);
}

bool TFormMain::searchTabsShown() const
{
    return m_search->searchTabsShown();
}

bool TFormMain::showSearchTabs() const
{
    return m_search->showSearchTabs();
}

// Measuring captions needs the font database, which is still loading while the window is built; the
// buttons are fitted once when the window is first shown, after its settings, and at once after that.
void TFormMain::SetTreeToolBarCaptions(bool on)
{
    setToolBarCaptions(ToolBarTree, on);
    if (m_toolBarsFitted) {
        fitToolBarButtons(ToolBarTree, kTreeButtonWithCaption);
        fitTreePaneToToolBar();
    }
}

void TFormMain::fitTreePaneToToolBar()
{
    if (!m_toolBarsFitted)
        return;
    // The pane is never narrower than a toolbar across its top or bottom, so no button is cut off, and its
    // tree shows a node name of a dozen letters one level down beside a toolbar at its side.
    const QFontMetrics metrics = TreeViewSearch->fontMetrics();
    const int treeWidth = 2 * TreeViewSearch->indentation() + TreeViewSearch->iconSize().width()
        + 12 * metrics.averageCharWidth() + metrics.horizontalAdvance(QLatin1Char(' ')) * 2
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * TreeViewSearch->frameWidth();
    const int toolBarWidth = ToolBarTree->sizeHint().width();
    const bool across = ToolBarTree->orientation() == Qt::Horizontal;
    PanelTreeView->setMinimumWidth(across ? std::max(toolBarWidth, treeWidth) : toolBarWidth + treeWidth);
}

void TFormMain::SetEditToolBarCaptions(bool on)
{
    for (QToolBar *bar : {ToolBarEditI, ToolBarEditS}) {
        setToolBarCaptions(bar, on);
        if (m_toolBarsFitted)
            fitToolBarButtons(bar, kEditButtonWithCaption);
    }
}

void TFormMain::fitToolBarsToCaptions()
{
    m_toolBarsFitted = true;
    fitToolBarButtons(ToolBarTree, kTreeButtonWithCaption);
    fitToolBarButtons(ToolBarEditI, kEditButtonWithCaption);
    fitToolBarButtons(ToolBarEditS, kEditButtonWithCaption);
    fitTreePaneToToolBar();
}

bool TFormMain::treeToolBarCaptions() const
{
    return ToolBarTree->toolButtonStyle() != Qt::ToolButtonIconOnly;
}

bool TFormMain::editToolBarCaptions() const
{
    return ToolBarEditI->toolButtonStyle() != Qt::ToolButtonIconOnly;
}

int TFormMain::treeToolBarAlignment() const
{
    return PanelTreeView->alignment();
}

void TFormMain::setTreeToolBarAlignment(int alignment)
{
    PanelTreeView->setAlignment(alignment);
    fitTreePaneToToolBar();
}

int TFormMain::editToolBarAlignment() const
{
    return m_resultDockI->alignment();
}

void TFormMain::setEditToolBarAlignment(int alignment)
{
    m_resultDockI->setAlignment(alignment);
    m_resultDockS->setAlignment(alignment);
}

bool TFormMain::isSimpleViewDown() const
{
    return m_commands.ToolBtnSimpleView->isChecked();
}

void TFormMain::setGridFont(const QFont &font)
{
    m_gridFont.font = font;
    if (m_search) {
        for (RecordKind kind : kRecordKinds)
            m_search->resultsView(kind)->setGridFont(font);
    }
}

void TFormMain::applySearchTreeRatio()
{
    const int total = PanelMain->width();
    const int tree = int(total * SearchTreeRatio);
    SplitterSearch->setSizes({tree, std::max(0, total - tree - SplitterSearch->handleWidth())});
}

void TFormMain::SplitterSearchMoved()
{
    const int width = PanelTreeView->isVisible() ? PanelTreeView->width() : 0;
    SearchTreeRatio = width > 0 && PanelMain->width() > 0 ? double(width) / PanelMain->width() : 0.0;
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PanelMain && event->type() == QEvent::Resize)
        applySearchTreeRatio();
    else if ((watched == m_frame.tabIllustrationResults || watched == m_frame.tabSermonResults)
        && event->type() == QEvent::Show)
        applyGridResultRatioOnce();
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QMainWindow::closeEvent(event);
}

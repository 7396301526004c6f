#include "helpviewer.h"

#include "browserlauncher.h"
#include "helpbook.h"
#include "helppage.h"

#include "platform/accessiblenames.h"
#include "platform/prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResource>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPointer<HelpViewer> g_viewer;

// Each loaded file gets a root of its own, so a newer NUV.HLP never mixes with the pages of an older one.
int g_loadCount = 0;

constexpr int kShowMaximized = 3;

QToolButton *namedButton(const char *name, const QString &text, const QIcon &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

// The anchor that a heading block carries, as the help file's builder gave it.
QString blockAnchor(const QTextBlock &block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QStringList names = it.fragment().charFormat().anchorNames();
        if (!names.isEmpty())
            return names.first();
    }
    return {};
}

} // namespace

HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("NUV Help"));
    resize(940, 680);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBarHelp"));
    bar->setIconSize(QSize(16, 16));
    bar->setAccessibleName(QStringLiteral("Help toolbar"));
    ButtonContents
        = namedButton("ButtonContents", QStringLiteral("&Contents"), QIcon::fromTheme(QStringLiteral("go-home")), bar);
    ButtonBack
        = namedButton("ButtonBack", QStringLiteral("&Back"), QIcon::fromTheme(QStringLiteral("go-previous")), bar);
    ButtonForward
        = namedButton("ButtonForward", QStringLiteral("&Forward"), QIcon::fromTheme(QStringLiteral("go-next")), bar);
    ButtonBack->setShortcut(QKeySequence::Back);
    ButtonForward->setShortcut(QKeySequence::Forward);
    ButtonBack->setEnabled(false);
    ButtonForward->setEnabled(false);
    auto *findLabel = new QLabel(QStringLiteral("F&ind:"), bar);
    EditFind = new QLineEdit(bar);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setClearButtonEnabled(true);
    for (QToolButton *clear : EditFind->findChildren<QToolButton *>())
        clear->setAccessibleName(QStringLiteral("Clear the text to find"));
    EditFind->setMaximumWidth(240);
    EditFind->setToolTip(QStringLiteral("Find text in this page"));
    findLabel->setBuddy(EditFind);
    ButtonFindPrevious
        = namedButton("ButtonFindPrevious", QStringLiteral("Previous"), QIcon::fromTheme(QStringLiteral("go-up")), bar);
    ButtonFindNext
        = namedButton("ButtonFindNext", QStringLiteral("Next"), QIcon::fromTheme(QStringLiteral("go-down")), bar);
    ButtonFindNext->setShortcut(QKeySequence::FindNext);
    ButtonFindPrevious->setShortcut(QKeySequence::FindPrevious);
    LabelFindResult = new QLabel(bar);
    LabelFindResult->setObjectName(QStringLiteral("LabelFindResult"));
    LabelFindResult->setAccessibleName(QStringLiteral("Find result"));
    bar->addWidget(ButtonContents);
    bar->addWidget(ButtonBack);
    bar->addWidget(ButtonForward);
    bar->addSeparator();
    bar->addWidget(findLabel);
    bar->addWidget(EditFind);
    bar->addWidget(ButtonFindPrevious);
    bar->addWidget(ButtonFindNext);
    bar->addWidget(LabelFindResult);

    auto *findAction = new QAction(this);
    findAction->setShortcut(QKeySequence::Find);
    connect(findAction, &QAction::triggered, this, [this] {
        EditFind->setFocus();
        EditFind->selectAll();
    });
    addAction(findAction);
    auto *closeAction = new QAction(this);
    closeAction->setShortcut(Qt::Key_Escape);
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);

    ContentsList = new QTreeWidget(this);
    ContentsList->setObjectName(QStringLiteral("ContentsList"));
    ContentsList->setHeaderHidden(true);
    ContentsList->setAccessibleName(QStringLiteral("Contents"));
    HelpBrowser = new HelpPage(this);
    HelpBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    HelpBrowser->setOpenLinks(false);
    HelpBrowser->setAccessibleName(QStringLiteral("Help page"));

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(ContentsList);
    m_splitter->addWidget(HelpBrowser);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({280, 660});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_splitter, 1);

    nameToolBarExtensions(this);

    connect(ButtonBack, &QToolButton::clicked, HelpBrowser, &QTextBrowser::backward);
    connect(ButtonForward, &QToolButton::clicked, HelpBrowser, &QTextBrowser::forward);
    connect(HelpBrowser, &QTextBrowser::backwardAvailable, ButtonBack, &QToolButton::setEnabled);
    connect(HelpBrowser, &QTextBrowser::forwardAvailable, ButtonForward, &QToolButton::setEnabled);
    connect(ButtonContents, &QToolButton::clicked, this, [this] {
        if (ContentsList->topLevelItemCount() > 0)
            contentsItemActivated(ContentsList->topLevelItem(0));
    });
    connect(ContentsList, &QTreeWidget::itemClicked, this, &HelpViewer::contentsItemActivated);
    connect(ContentsList, &QTreeWidget::itemActivated, this, &HelpViewer::contentsItemActivated);
    connect(HelpBrowser, &QTextBrowser::anchorClicked, this, &HelpViewer::linkClicked);
    connect(HelpBrowser, &QTextBrowser::sourceChanged, this, &HelpViewer::followSource);
    connect(EditFind, &QLineEdit::textEdited, this, &HelpViewer::findTextEdited);
    connect(EditFind, &QLineEdit::returnPressed, this, [this] { findInPage(); });
    connect(ButtonFindNext, &QToolButton::clicked, this, [this] { findInPage(); });
    connect(ButtonFindPrevious, &QToolButton::clicked, this, [this] { findInPage(true); });
}

HelpViewer::~HelpViewer()
{
    unload();
}

bool HelpViewer::showContents(const QString &helpFile)
{
    if (helpFile != m_helpFile) {
        if (!load(helpFile))
            return false;
    } else if (ContentsList->topLevelItemCount() > 0) {
        // Asked again while open: back to the top, a step that Back can undo.
        contentsItemActivated(ContentsList->topLevelItem(0));
    }
    show();
    fitContentsPane();
    raise();
    activateWindow();
    return true;
}

void HelpViewer::fitContentsPane()
{
    // The pane is made as wide as its longest section title, so that no title is cut off; the window grows
    // by as much, about its centre, so that the page keeps the width its pictures are made for.
    ContentsList->resizeColumnToContents(0);
    const int wanted = ContentsList->columnWidth(0) + 2 * ContentsList->frameWidth()
        + ContentsList->verticalScrollBar()->sizeHint().width();
    const QList<int> sizes = m_splitter->sizes();
    int extra = wanted - sizes.value(0);
    if (extra <= 0)
        return;
    if (const QScreen *shownOn = screen())
        extra = std::min(extra, shownOn->availableGeometry().width() - frameGeometry().width());
    if (extra > 0) {
        setGeometry(geometry().adjusted(-extra / 2, 0, extra - extra / 2, 0));
        m_splitter->setSizes({sizes.value(0) + extra, sizes.value(1)});
    }
    if (wanted > m_splitter->sizes().value(0))
        m_splitter->setSizes({wanted, sizes.value(0) + sizes.value(1) + std::max(extra, 0) - wanted});
}

bool HelpViewer::load(const QString &helpFile)
{
    const QString shownName = QFileInfo(helpFile).fileName();
    if (!QFileInfo(helpFile).isFile()) {
        prompts().showMessage(MessageIcon::Error, QStringLiteral("Cannot find the help file %1.").arg(shownName));
        return false;
    }
    const QString root = QStringLiteral("/nuvhelp%1").arg(++g_loadCount);
    const QString page = u':' + root + u'/' + QString::fromLatin1(kHelpPage);
    if (!QResource::registerResource(helpFile, root) || !QFileInfo::exists(page)) {
        QResource::unregisterResource(helpFile, root);
        prompts().showMessage(MessageIcon::Error,
            QStringLiteral("The help file %1 cannot be read: it is not a NUV help file.").arg(shownName));
        return false;
    }
    unload();
    m_helpFile = helpFile;
    m_resourceRoot = root;
    HelpBrowser->clearHistory();
    HelpBrowser->setSource(QUrl(QStringLiteral("qrc:") + root + u'/' + QString::fromLatin1(kHelpPage)));
    // The first page is no step to go back to.
    HelpBrowser->clearHistory();
    HelpBrowser->document()->setDocumentMargin(12);
    fillContents();
    return true;
}

void HelpViewer::unload()
{
    if (m_resourceRoot.isEmpty())
        return;
    QResource::unregisterResource(m_helpFile, m_resourceRoot);
    m_helpFile.clear();
    m_resourceRoot.clear();
}

void HelpViewer::fillContents()
{
    ContentsList->clear();
    // Sections nest under the last heading of a higher level.
    QList<QTreeWidgetItem *> parents;
    for (QTextBlock block = HelpBrowser->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString anchor = blockAnchor(block);
        if (level == 0 || anchor.isEmpty())
            continue;
        while (!parents.isEmpty() && parents.last()->data(0, Qt::UserRole + 1).toInt() >= level)
            parents.removeLast();
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(ContentsList) : new QTreeWidgetItem(parents.last());
        item->setText(0, block.text().trimmed());
        item->setData(0, Qt::UserRole, anchor);
        item->setData(0, Qt::UserRole + 1, level);
        parents.append(item);
    }
    ContentsList->expandAll();
}

void HelpViewer::contentsItemActivated(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QUrl url = HelpBrowser->source();
    url.setFragment(item->data(0, Qt::UserRole).toString());
    HelpBrowser->setSource(url);
}

void HelpViewer::linkClicked(const QUrl &url)
{
    const QUrl target = HelpBrowser->source().resolved(url);
    if (target.scheme() == u"qrc") {
        HelpBrowser->setSource(target);
        return;
    }
    // Pages on the web open in the system's browser, as the program's own web links do.
    BrowserLauncher launcher;
    launcher.OpenUrl(url.toString(), kShowMaximized);
}

void HelpViewer::followSource(const QUrl &url)
{
    const QString anchor = url.fragment();
    for (QTreeWidgetItemIterator it(ContentsList); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == anchor) {
            const QSignalBlocker blocker(ContentsList);
            ContentsList->setCurrentItem(*it);
            return;
        }
    }
}

void HelpViewer::findTextEdited()
{
    // Typing finds from the top of the page, so the first place that matches is shown.
    QTextCursor cursor = HelpBrowser->textCursor();
    cursor.movePosition(QTextCursor::Start);
    HelpBrowser->setTextCursor(cursor);
    findInPage();
}

bool HelpViewer::findInPage(bool backward)
{
    const QString text = EditFind->text();
    LabelFindResult->clear();
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (HelpBrowser->find(text, flags))
        return true;
    QTextCursor cursor = HelpBrowser->textCursor();
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    HelpBrowser->setTextCursor(cursor);
    if (HelpBrowser->find(text, flags))
        return true;
    LabelFindResult->setText(QStringLiteral("Not found"));
    return false;
}

void showHelpContents(const QString &helpFile, QWidget *parent)
{
    if (!g_viewer) {
        g_viewer = new HelpViewer(parent);
        // A window of its own is not placed by the system the way a dialog is: it opens over the program.
        if (parent)
            g_viewer->move(parent->window()->frameGeometry().center() - g_viewer->rect().center());
    }
    g_viewer->showContents(helpFile);
}

HelpViewer *helpViewer()
{
    return g_viewer;
}

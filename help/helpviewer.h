#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The window that shows the help file: the contents list of the manual's sections, the page with its links,
// back and forward, and finding text in the page.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);
    ~HelpViewer() override;

    // Loads helpFile (NUV.HLP) and shows it from its first section. A file that is missing or is not a help
    // file is reported, and false returned.
    bool showContents(const QString &helpFile);

    QString helpFile() const { return m_helpFile; }

    QTreeWidget *ContentsList = nullptr;
    QTextBrowser *HelpBrowser = nullptr;
    QToolButton *ButtonBack = nullptr;
    QToolButton *ButtonForward = nullptr;
    QToolButton *ButtonContents = nullptr;
    QLineEdit *EditFind = nullptr;
    QToolButton *ButtonFindNext = nullptr;
    QToolButton *ButtonFindPrevious = nullptr;
    QLabel *LabelFindResult = nullptr;

    // Finds the text of EditFind after (or before) the selection, going round the page's end.
    bool findInPage(bool backward = false);

private:
    bool load(const QString &helpFile);
    void unload();
    void fillContents();
    void fitContentsPane();
    void contentsItemActivated(QTreeWidgetItem *item);
    void linkClicked(const QUrl &url);
    void followSource(const QUrl &url);
    void findTextEdited();

    QString m_helpFile;
    QString m_resourceRoot;
    QSplitter *m_splitter = nullptr;
};

// MMHHelpClick: shows the contents of the help file in the program's one help window, made on first use as
// a window of parent.
void showHelpContents(const QString &helpFile, QWidget *parent);
// That window, or nullptr before the first use.
HelpViewer *helpViewer();

#include "searchpage.h"

#include "store/fieldcatalogue.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int connectorWidth = 64;

// Gives an editable list its completer when the user first works in the list: it completes typed text
// from the list's items, case-insensitively in place, as an editable list's own completer does. Making a
// completer costs about as much as the rest of the list, and most of the lists are never typed into.
// Keys and focus reach the list first and are passed on to its line edit, so both are watched.
class CompleterOnFirstUse : public QObject
{
public:
    CompleterOnFirstUse(QComboBox *list, QLineEdit *edit)
        : QObject(list)
        , m_list(list)
        , m_edit(edit)
    {
        list->installEventFilter(this);
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            attach();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void attach()
    {
        m_list->removeEventFilter(this);
        m_edit->removeEventFilter(this);
        auto *completer = new QCompleter(m_list->model(), m_edit);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        m_list->setCompleter(completer);
        deleteLater();
    }

    QComboBox *m_list;
    QLineEdit *m_edit;
};

// standIn: a completer the line edit holds while the list takes it, so that the list does not make its
// default one; the line edit lets it go after.
// spokenName: what a screen reader calls the list, given before anything asks for its accessible interface.
QComboBox *editableList(QWidget *parent, QCompleter *standIn, const QString &name, const QString &spokenName,
    const QStringList &items, const QString &hint)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setAccessibleName(spokenName);
    // Made editable through its own line edit: setEditable() would also build the drop-down's popup
    // now, for every list on the page; this way the popup is built when it is first opened.
    auto *edit = new QLineEdit(list);
    edit->setAccessibleName(spokenName);
    edit->setPalette(list->palette());
    edit->setCompleter(standIn);
    list->setLineEdit(edit);
    edit->setCompleter(nullptr);
    new CompleterOnFirstUse(list, edit);
    // Typed text is used as it stands; Enter must not turn it into a new entry.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(items);
    list->setToolTip(hint);
    return list;
}

} // namespace

SearchPage::SearchPage(QWidget *parent)
    : QWidget(parent)
{
    // The contents of TabSearch, which the main window's page control holds.
    setObjectName(QStringLiteral("SearchPage"));

    auto *page = new QVBoxLayout(this);

    auto *typeBox = new QGroupBox(QStringLiteral("Search Type"), this);
    typeBox->setObjectName(QStringLiteral("GroupBoxType"));
    auto *typeLayout = new QHBoxLayout(typeBox);
    m_tableType = new QComboBox(typeBox);
    m_tableType->setObjectName(QStringLiteral("ComboBoxTableType"));
    m_tableType->setAccessibleName(QStringLiteral("Search type"));
    m_tableType->addItems({QStringLiteral("Illustrations"), QStringLiteral("Sermons")});
    m_tableType->setToolTip(QStringLiteral("Choose between searching illustration or sermon records"));
    m_tableType->setMinimumContentsLength(16);
    m_btnSearch = new QPushButton(QStringLiteral("Run Search"), typeBox);
    m_btnSearch->setObjectName(QStringLiteral("BtnSearch"));
    m_btnSearch->setToolTip(QStringLiteral("Run the current search and view the results"));
    m_btnSearch->setAutoDefault(false);
    typeLayout->addWidget(m_tableType);
    typeLayout->addStretch(1);
    typeLayout->addWidget(m_btnSearch);
    page->addWidget(typeBox);

    auto *standIn = new QCompleter(this);
    for (int row = 0; row < RowCount; ++row)
        page->addWidget(buildRow(row, standIn));
    delete standIn;
    page->addStretch(1);

    connect(m_btnSearch, &QPushButton::clicked, this, &SearchPage::runSearchRequested);
    connect(m_tableType, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT tableTypeChanged(this->tableType()); });
}

QGroupBox *SearchPage::buildRow(int row, QCompleter *completerStandIn)
{
    const QString n = QString::number(row + 1);
    const QString criteria = QStringLiteral("Search criteria ") + n;
    auto *box = new QGroupBox(QStringLiteral("Search Criteria ") + n, this);
    box->setObjectName(QStringLiteral("GroupBox") + n);
    auto *grid = new QGridLayout(box);

    if (row > 0) {
        auto *andOr = editableList(box, completerStandIn, QStringLiteral("ComboBoxAndOr") + QString::number(row),
            criteria + QStringLiteral(", and or"), {QStringLiteral("And"), QStringLiteral("Or")}, QString());
        andOr->setFixedWidth(connectorWidth);
        m_andOr[row - 1] = andOr;
        grid->addWidget(andOr, 0, 0);
    } else {
        // Row 1 has no connector; the empty column keeps its fields in line with the other rows. A spacer, not a
        // widget: a screen reader would announce an empty widget under the row's title.
        grid->setColumnMinimumWidth(0, connectorWidth);
    }

    // Each label is made before its input, so a screen reader meets them in reading order.
    auto *searchByLabel = new QLabel(QStringLiteral("Search By:"), box);
    auto *searchBy = editableList(box, completerStandIn, QStringLiteral("ComboBoxSearchBy") + n,
        criteria + QStringLiteral(", search by"), {},
        QStringLiteral("Displays the list of fields in the database that can be searched"));
    searchBy->setMaxVisibleItems(10);
    searchBy->setMinimumContentsLength(16);
    searchByLabel->setBuddy(searchBy);

    auto *editLabel = new QLabel(QStringLiteral("Text:"), box);
    auto *edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("EditSearch") + n);
    edit->setToolTip(QStringLiteral("Enter the text to search for in the database"));
    edit->installEventFilter(this);
    // The lists keep their widths; the text box is never squeezed below a few words.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 16);
    editLabel->setBuddy(edit);

    auto *searchType = editableList(box, completerStandIn, QStringLiteral("ComboBoxSearchType") + n,
        criteria + QStringLiteral(", comparison"),
        {QStringLiteral("Like"), QStringLiteral("Not Like"), QStringLiteral("Equals"), QStringLiteral("Greater Than"),
            QStringLiteral("Less Than")},
        QStringLiteral("The type of search to perform"));
    searchType->setMinimumContentsLength(10);

    auto *browse = new QPushButton(QStringLiteral("Browse..."), box);
    browse->setObjectName(QStringLiteral("BtnSearch") + n + QStringLiteral("Browse"));
    browse->setToolTip(QStringLiteral("Browse the database for records in the selected field"));
    browse->setAutoDefault(false);

    grid->addWidget(searchByLabel, 0, 1);
    grid->addWidget(searchBy, 0, 2);
    grid->addWidget(editLabel, 0, 3);
    grid->addWidget(edit, 0, 4);
    grid->addWidget(searchType, 0, 5);
    grid->addWidget(browse, 0, 6);
    grid->setColumnStretch(4, 1);

    edit->setAccessibleName(criteria + QStringLiteral(", text"));
    browse->setAccessibleName(QStringLiteral("Browse values for criteria ") + n);

    m_searchBy[row] = searchBy;
    m_edit[row] = edit;
    m_searchType[row] = searchType;
    m_browse[row] = browse;

    // Only the user's choice or typing moves the Browse button, not a refill of the list.
    connect(searchBy, &QComboBox::textActivated, this, [this, row] { ComboBoxSearchByChange(row); });
    connect(searchBy->lineEdit(), &QLineEdit::textEdited, this, [this, row] { ComboBoxSearchByChange(row); });
    connect(browse, &QPushButton::clicked, this, [this, row] { Q_EMIT browseRequested(row); });
    return box;
}

RecordKind SearchPage::tableType() const
{
    return m_tableType->currentIndex() == int(RecordKind::Sermons) ? RecordKind::Sermons : RecordKind::Illustrations;
}

int SearchPage::chosenPosition(const QComboBox *list)
{
    const int index = list->currentIndex();
    if (index >= 0 && list->itemText(index) == list->currentText())
        return index;
    return list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

SearchCriteria SearchPage::criteria() const
{
    SearchCriteria criteria;
    criteria.tableType = tableType();
    for (int row = 0; row < RowCount; ++row) {
        SearchCriterion &c = criteria.rows[row];
        c.fieldText = m_searchBy[row]->currentText();
        c.comparisonText = m_searchType[row]->currentText();
        c.comparisonPosition = chosenPosition(m_searchType[row]);
        c.searchText = m_edit[row]->text();
    }
    for (int n = 0; n < RowCount - 1; ++n)
        criteria.connectors[n] = m_andOr[n]->currentText();
    return criteria;
}

void SearchPage::setSearchByItems(const QStringList &displayNames, int position)
{
    for (QComboBox *list : m_searchBy) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(displayNames);
    }
    for (QComboBox *list : m_searchBy) {
        const QSignalBlocker blocker(list);
        list->setCurrentIndex(position);
    }
}

void SearchPage::ComboBoxSearchByChange(int row)
{
    m_browse[row]->setEnabled(!FieldCatalogue::isBody(m_searchBy[row]->currentText()));
}

bool SearchPage::EditSearchTextKeyPress(QChar key)
{
    if (key != QChar(13))
        return false;
    Q_EMIT runSearchRequested();
    return true;
}

bool SearchPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit *edit : m_edit) {
            if (watched != edit)
                continue;
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (text.size() == 1 && EditSearchTextKeyPress(text.at(0)))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

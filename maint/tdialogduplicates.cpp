#include "tdialogduplicates.h"

#include "platform/prompts.h"
#include "platform/waitcursor.h"
#include "search/searchresults.h"
#include "store/tdaodatabase.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

TDialogDuplicates *DialogDuplicates = nullptr;

namespace {

QLabel *labelFor(QWidget *buddy, const char *caption, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->setBuddy(buddy);
    return label;
}

QString recordCaption(const DuplicateRecord &record)
{
    QString caption = QStringLiteral("ID %1: %2")
                          .arg(record.id.isEmpty() ? QStringLiteral("-") : record.id,
                              record.title.isEmpty() ? QStringLiteral("(no title)") : record.title);
    if (!record.author.isEmpty())
        caption += QStringLiteral(" - ") + record.author;
    return caption;
}

} // namespace

TDialogDuplicates::TDialogDuplicates(TDaoDatabase &database, SearchResults &results, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
    , m_results(results)
{
    setObjectName(QStringLiteral("DialogDuplicates"));
    setWindowTitle(QStringLiteral("NUV - Find Duplicates"));

    ComboBoxDuplicatesTable = new QComboBox(this);
    ComboBoxDuplicatesTable->setObjectName(QStringLiteral("ComboBoxDuplicatesTable"));
    ComboBoxDuplicatesTable->addItems({QStringLiteral("Illustrations"), QStringLiteral("Sermons")});
    BtnFindDuplicates = new QPushButton(QStringLiteral("&Find"), this);
    BtnFindDuplicates->setObjectName(QStringLiteral("BtnFindDuplicates"));
    LabelFound = new QLabel(this);
    LabelFound->setObjectName(QStringLiteral("LabelFound"));

    ListDuplicateGroups = new QListWidget(this);
    ListDuplicateGroups->setObjectName(QStringLiteral("ListDuplicateGroups"));
    ListDuplicateGroups->setAccessibleName(QStringLiteral("Groups of duplicates"));
    ComboBoxKeep = new QComboBox(this);
    ComboBoxKeep->setObjectName(QStringLiteral("ComboBoxKeep"));
    ComboBoxCompare = new QComboBox(this);
    ComboBoxCompare->setObjectName(QStringLiteral("ComboBoxCompare"));
    TextKept = new QTextBrowser(this);
    TextKept->setObjectName(QStringLiteral("TextKept"));
    TextKept->setAccessibleName(QStringLiteral("The record kept, its differences marked"));
    TextCompared = new QTextBrowser(this);
    TextCompared->setObjectName(QStringLiteral("TextCompared"));
    TextCompared->setAccessibleName(QStringLiteral("The record compared, its differences marked"));
    BtnMerge = new QPushButton(QStringLiteral("&Merge"), this);
    BtnMerge->setObjectName(QStringLiteral("BtnMerge"));
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    for (QPushButton *button : {BtnFindDuplicates, BtnMerge, BtnClose})
        button->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(labelFor(ComboBoxDuplicatesTable, "&Table:", this));
    top->addWidget(ComboBoxDuplicatesTable);
    top->addWidget(BtnFindDuplicates);
    top->addWidget(LabelFound, 1);

    auto *groups = new QWidget(this);
    auto *groupsLayout = new QVBoxLayout(groups);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    groupsLayout->addWidget(labelFor(ListDuplicateGroups, "&Groups:", groups));
    groupsLayout->addWidget(ListDuplicateGroups, 1);

    auto *sides = new QWidget(this);
    auto *sidesLayout = new QGridLayout(sides);
    sidesLayout->setContentsMargins(0, 0, 0, 0);
    sidesLayout->addWidget(labelFor(ComboBoxKeep, "&Keep:", sides), 0, 0);
    sidesLayout->addWidget(ComboBoxKeep, 1, 0);
    sidesLayout->addWidget(TextKept, 2, 0);
    sidesLayout->addWidget(labelFor(ComboBoxCompare, "&Compare with:", sides), 0, 1);
    sidesLayout->addWidget(ComboBoxCompare, 1, 1);
    sidesLayout->addWidget(TextCompared, 2, 1);
    sidesLayout->setRowStretch(2, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(groups);
    splitter->addWidget(sides);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({320, 640});

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BtnMerge);
    bottom->addStretch(1);
    bottom->addWidget(BtnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    resize(1000, 560);

    connect(BtnFindDuplicates, &QPushButton::clicked, this, &TDialogDuplicates::BtnFindDuplicatesClick);
    connect(BtnMerge, &QPushButton::clicked, this, &TDialogDuplicates::BtnMergeClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListDuplicateGroups, &QListWidget::currentRowChanged, this, &TDialogDuplicates::groupChosen);
    connect(ComboBoxKeep, &QComboBox::currentIndexChanged, this, &TDialogDuplicates::keepChosen);
    connect(ComboBoxCompare, &QComboBox::currentIndexChanged, this, &TDialogDuplicates::showDifferences);
    groupChosen();
}

RecordKind TDialogDuplicates::kind() const
{
    return ComboBoxDuplicatesTable->currentIndex() == 1 ? RecordKind::Sermons : RecordKind::Illustrations;
}

void TDialogDuplicates::MMTFindDuplicatesClick()
{
    if (!m_database.Connected())
        return;
    ListDuplicateGroups->clear();
    m_groups.clear();
    LabelFound->clear();
    groupChosen();
    ComboBoxDuplicatesTable->setFocus();
    prompts().showModal(this);
}

void TDialogDuplicates::BtnFindDuplicatesClick()
{
    WaitCursor wait;
    EngineDatabase &db = m_database.engineDatabase();
    m_foundKind = kind();
    DuplicateIndex::ensure(db);
    // A desk that cannot keep the index up to date cannot write the merge either.
    m_canMerge = DuplicateIndex::canUpdate(db, m_foundKind);
    BtnMerge->setToolTip(
        m_canMerge ? QString() : QStringLiteral("This desk cannot change the collection, so it cannot merge."));
    {
        // The first search of a large collection prepares every record: a while, shown and cancellable.
        constexpr int steps = 1000;
        QProgressDialog progress(QStringLiteral("Preparing the records for finding duplicates..."),
            QStringLiteral("Cancel"), 0, steps, this);
        progress.setWindowTitle(QStringLiteral("NUV"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(1000);
        const bool prepared = DuplicateIndex::update(db, m_foundKind, [&](qint64 done, qint64 total) {
            progress.setValue(total > 0 ? int(done * steps / total) : steps);
            return !progress.wasCanceled();
        });
        if (!prepared) {
            m_groups.clear();
            ListDuplicateGroups->clear();
            groupChosen();
            LabelFound->setText(QStringLiteral("Cancelled: what was prepared stays for the next search."));
            return;
        }
    }
    m_groups = DuplicateIndex::findGroups(db, m_foundKind);
    const QSignalBlocker blocker(ListDuplicateGroups);
    ListDuplicateGroups->clear();
    for (const DuplicateIndex::Group &group : std::as_const(m_groups)) {
        const QList<DuplicateRecord> first = duplicateRecords(db, m_foundKind, {group.keys.first()});
        const QString title
            = first.isEmpty() || first[0].title.isEmpty() ? QStringLiteral("(no title)") : first[0].title;
        ListDuplicateGroups->addItem(
            QStringLiteral("%1 records: %2 (%3)")
                .arg(group.keys.size())
                .arg(title, group.exact ? QStringLiteral("the same text") : QStringLiteral("nearly the same")));
    }
    LabelFound->setText(groupsText(QStringLiteral("found")));
    if (!m_groups.isEmpty())
        ListDuplicateGroups->setCurrentRow(0);
    groupChosen();
}

void TDialogDuplicates::groupChosen()
{
    const int row = ListDuplicateGroups->currentRow();
    m_records = row >= 0 && row < m_groups.size()
        ? duplicateRecords(m_database.engineDatabase(), m_foundKind, m_groups[row].keys)
        : QList<DuplicateRecord> {};
    {
        const QSignalBlocker blocker(ComboBoxKeep);
        ComboBoxKeep->clear();
        for (const DuplicateRecord &record : std::as_const(m_records))
            ComboBoxKeep->addItem(recordCaption(record));
    }
    ComboBoxKeep->setCurrentIndex(m_records.isEmpty() ? -1 : 0);
    keepChosen();
    const bool any = m_records.size() > 1;
    ComboBoxKeep->setEnabled(any);
    ComboBoxCompare->setEnabled(any);
    BtnMerge->setEnabled(any && m_canMerge);
}

QString TDialogDuplicates::groupsText(const QString &state) const
{
    if (m_groups.isEmpty())
        return QStringLiteral("No duplicates %1.").arg(state);
    if (m_groups.size() == 1)
        return QStringLiteral("1 group %1.").arg(state);
    return QStringLiteral("%1 groups %2.").arg(m_groups.size()).arg(state);
}

void TDialogDuplicates::keepChosen()
{
    const QSignalBlocker blocker(ComboBoxCompare);
    ComboBoxCompare->clear();
    for (int i = 0; i < m_records.size(); ++i) {
        if (i != ComboBoxKeep->currentIndex())
            ComboBoxCompare->addItem(recordCaption(m_records[i]), i);
    }
    showDifferences();
}

void TDialogDuplicates::showDifferences()
{
    const int kept = ComboBoxKeep->currentIndex();
    const int compared = ComboBoxCompare->currentData().isValid() ? ComboBoxCompare->currentData().toInt() : -1;
    if (kept < 0 || compared < 0 || kept >= m_records.size() || compared >= m_records.size()) {
        TextKept->clear();
        TextCompared->clear();
        return;
    }
    const MarkedTexts marked = markDifferences(m_records[kept].text, m_records[compared].text);
    TextKept->setHtml(marked.left);
    TextCompared->setHtml(marked.right);
}

void TDialogDuplicates::BtnMergeClick()
{
    const int row = ListDuplicateGroups->currentRow();
    const int keptIndex = ComboBoxKeep->currentIndex();
    if (row < 0 || keptIndex < 0 || m_records.size() < 2)
        return;
    const qint64 kept = m_records[keptIndex].key;
    QList<qint64> others;
    for (const DuplicateRecord &record : std::as_const(m_records)) {
        if (record.key != kept)
            others.append(record.key);
    }
    const QString question
        = QStringLiteral("Merge the other %1 of this group into \"%2\"? They go to the deleted "
                         "records, from where Restore brings them back.")
              .arg(others.size() == 1 ? QStringLiteral("record") : QStringLiteral("%1 records").arg(others.size()),
                  recordCaption(m_records[keptIndex]));
    if (!prompts().askYesNo(MessageIcon::Confirmation, question, QuestionDefault::Yes))
        return;
    QList<qint64> merged;
    {
        WaitCursor wait;
        // The result views would show records that are gone.
        m_results.closeResults();
        merged = mergeDuplicates(m_database.engineDatabase(), m_foundKind, kept, others);
    }
    if (m_merged && !merged.isEmpty())
        m_merged(m_foundKind, merged, kept);
    m_groups.removeAt(row);
    delete ListDuplicateGroups->takeItem(row);
    LabelFound->setText(groupsText(QStringLiteral("left")));
    groupChosen();
}

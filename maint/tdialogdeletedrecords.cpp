#include "tdialogdeletedrecords.h"

#include "deletedrecordcommands.h"

#include "platform/prompts.h"
#include "platform/waitcursor.h"
#include "search/searchresults.h"
#include "store/tdaodatabase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TDialogDeletedRecords *DialogDeletedRecords = nullptr;

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

} // namespace

TDialogDeletedRecords::TDialogDeletedRecords(TDaoDatabase &database, SearchResults &results, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
    , m_results(results)
{
    setObjectName(QStringLiteral("DialogDeletedRecords"));
    setWindowTitle(QStringLiteral("NUV - Deleted Records"));

    ListDeletedRecords = new QTreeWidget(this);
    ListDeletedRecords->setObjectName(QStringLiteral("ListDeletedRecords"));
    ListDeletedRecords->setAccessibleName(QStringLiteral("Deleted records"));
    ListDeletedRecords->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Title"),
        QStringLiteral("Author / Preacher"), QStringLiteral("Deleted"), QStringLiteral("Why")});
    ListDeletedRecords->setRootIsDecorated(false);
    ListDeletedRecords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListDeletedRecords->setAllColumnsShowFocus(true);
    ListDeletedRecords->header()->setStretchLastSection(true);

    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    BtnRestore = button("BtnRestore", "&Restore");
    BtnDeleteForGood = button("BtnDeleteForGood", "&Delete for Good");
    BtnClose = button("BtnClose", "Close");

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnRestore);
    buttons->addWidget(BtnDeleteForGood);
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListDeletedRecords, 1);
    layout->addLayout(buttons);
    resize(860, 400);

    connect(BtnRestore, &QPushButton::clicked, this, &TDialogDeletedRecords::BtnRestoreClick);
    connect(BtnDeleteForGood, &QPushButton::clicked, this, &TDialogDeletedRecords::BtnDeleteForGoodClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListDeletedRecords, &QTreeWidget::itemSelectionChanged, this, &TDialogDeletedRecords::updateButtons);
}

void TDialogDeletedRecords::MMTDeletedRecordsClick()
{
    if (!m_database.Connected())
        return;
    refresh();
    prompts().showModal(this);
}

void TDialogDeletedRecords::refresh()
{
    ListDeletedRecords->clear();
    const QLocale locale;
    for (const DeletedRecords::Entry &entry : DeletedRecords::entries(m_database.engineDatabase())) {
        auto *item = new QTreeWidgetItem(ListDeletedRecords,
            {entry.kind == RecordKind::Illustrations ? QStringLiteral("Illustration") : QStringLiteral("Sermon"),
                entry.title, entry.author, locale.toString(entry.when, QLocale::ShortFormat),
                DeletedRecords::whyText(entry)});
        item->setData(0, kIdRole, entry.id);
        item->setData(0, kKindRole, int(entry.kind));
    }
    for (int column = 0; column < ListDeletedRecords->columnCount() - 1; ++column)
        ListDeletedRecords->resizeColumnToContents(column);
    if (ListDeletedRecords->topLevelItemCount() > 0)
        ListDeletedRecords->setCurrentItem(ListDeletedRecords->topLevelItem(0));
    updateButtons();
}

QList<qint64> TDialogDeletedRecords::chosen(RecordKind kind) const
{
    QList<qint64> ids;
    for (const QTreeWidgetItem *item : ListDeletedRecords->selectedItems()) {
        if (item->data(0, kKindRole).toInt() == int(kind))
            ids.append(item->data(0, kIdRole).toLongLong());
    }
    return ids;
}

void TDialogDeletedRecords::updateButtons()
{
    const bool any = !ListDeletedRecords->selectedItems().isEmpty();
    BtnRestore->setEnabled(any);
    BtnDeleteForGood->setEnabled(any);
}

void TDialogDeletedRecords::BtnRestoreClick()
{
    QStringList taken;
    {
        WaitCursor wait;
        // The result views would not show the records that come back; they are read again by the next search.
        m_results.closeResults();
        for (const RecordKind kind : kRecordKinds) {
            const QList<qint64> ids = chosen(kind);
            if (ids.isEmpty())
                continue;
            const QString text = takenKeysText(kind, restoreDeletedRecords(m_database.engineDatabase(), kind, ids));
            if (!text.isEmpty())
                taken.append(text);
        }
        refresh();
    }
    if (!taken.isEmpty())
        prompts().showMessage(taken.join(QLatin1Char('\n')));
}

void TDialogDeletedRecords::BtnDeleteForGoodClick()
{
    const int count = int(ListDeletedRecords->selectedItems().size());
    if (count == 0)
        return;
    const QString question = count == 1
        ? QStringLiteral("Delete the chosen record for good? It cannot be restored afterwards.")
        : QStringLiteral("Delete the %1 chosen records for good? They cannot be restored afterwards.").arg(count);
    if (!prompts().askYesNo(MessageIcon::Warning, question, QuestionDefault::No))
        return;
    WaitCursor wait;
    for (const RecordKind kind : kRecordKinds) {
        const QList<qint64> ids = chosen(kind);
        if (!ids.isEmpty())
            DeletedRecords::deleteForGood(m_database.engineDatabase(), kind, ids);
    }
    refresh();
}

#include "tdialogoptions.h"

#include "startuplogic.h"
#include "tformmain.h"
#include "toolbardock.h"

#include "platform/accessiblenames.h"
#include "platform/errordisplay.h"
#include "platform/prompts.h"
#include "store/engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

TDialogOptions *DialogOptions = nullptr;

namespace {

const int kAlignmentOfPosition[] = {AlignTop, AlignBottom, AlignLeft, AlignRight};

template<typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The list is named by its caption before it has entries: a screen reader's view of a list is made when it
// first changes, and keeps the name it had then.
QComboBox *alignmentList(const char *name, const QLabel *caption, QWidget *parent)
{
    auto *list = named(new QComboBox(parent), name);
    list->setAccessibleName(spokenCaption(caption->text()).chopped(1));
    list->addItems({QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Left"), QStringLiteral("Right")});
    list->setCurrentIndex(-1);
    return list;
}

// A caption and its list on one line.
QHBoxLayout *labelledRow(QLabel *label, QComboBox *list)
{
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(list, 1);
    label->setBuddy(list);
    return row;
}

} // namespace

int alignmentListPosition(int alignment)
{
    for (int i = 0; i < 4; ++i) {
        if (kAlignmentOfPosition[i] == alignment)
            return i;
    }
    return -1;
}

int alignmentOfListPosition(int position)
{
    return position >= 0 && position < 4 ? kAlignmentOfPosition[position] : -1;
}

TDialogOptions::TDialogOptions(TFormMain *mainWindow)
    : QDialog(mainWindow)
    , m_main(mainWindow)
{
    setObjectName(QStringLiteral("DialogOptions"));
    setWindowTitle(QStringLiteral("NUV - Options"));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(8, 6, 8, 8);

    CheckBoxShowSimpleInfo = named(
        new QCheckBox(QStringLiteral("Show concise detail infomation in simple view"), this), "CheckBoxShowSimpleInfo");
    CheckBoxShowSimpleInfo->setChecked(true);
    layout->addWidget(CheckBoxShowSimpleInfo);
    Label2 = named(new QLabel(QStringLiteral("Show result grid in detail view aligned:"), this), "Label2");
    ComboBoxResultsGridAlign = alignmentList("ComboBoxResultsGridAlign", Label2, this);
    layout->addLayout(labelledRow(Label2, ComboBoxResultsGridAlign));

    CheckBoxShowEditToolBarCaptions
        = named(new QCheckBox(QStringLiteral("Show Edit ToolBar Captions"), this), "CheckBoxShowEditToolBarCaptions");
    layout->addWidget(CheckBoxShowEditToolBarCaptions);
    Label3 = named(new QLabel(QStringLiteral("Show edit toolbar aligned:"), this), "Label3");
    ComboBoxEditToolBarAlign = alignmentList("ComboBoxEditToolBarAlign", Label3, this);
    layout->addLayout(labelledRow(Label3, ComboBoxEditToolBarAlign));

    CheckBoxShowSearchTree = named(new QCheckBox(QStringLiteral("Show Search Tree"), this), "CheckBoxShowSearchTree");
    layout->addWidget(CheckBoxShowSearchTree);
    CheckBoxShowTreeToolBarCaptions = named(
        new QCheckBox(QStringLiteral("Show Search Tree ToolBar Captions"), this), "CheckBoxShowTreeToolBarCaptions");
    layout->addWidget(CheckBoxShowTreeToolBarCaptions);
    Label1 = named(new QLabel(QStringLiteral("Show tree toolbar aligned:"), this), "Label1");
    ComboBoxTreeToolBarAlign = alignmentList("ComboBoxTreeToolBarAlign", Label1, this);
    layout->addLayout(labelledRow(Label1, ComboBoxTreeToolBarAlign));

    CheckBoxShowSearchTabs = named(new QCheckBox(QStringLiteral("Show Search Tabs"), this), "CheckBoxShowSearchTabs");
    layout->addWidget(CheckBoxShowSearchTabs);
    CheckBoxShowSplash = named(new QCheckBox(QStringLiteral("Show Splash Screen"), this), "CheckBoxShowSplash");
    CheckBoxShowSplash->setChecked(true);
    layout->addWidget(CheckBoxShowSplash);

    GroupBoxDatabase = named(new QGroupBox(QStringLiteral("Connected Database"), this), "GroupBoxDatabase");
    auto *databaseRow = new QHBoxLayout(GroupBoxDatabase);
    auto *databaseColumn = new QVBoxLayout;
    EditDatabaseName = named(new QLineEdit(GroupBoxDatabase), "EditDatabaseName");
    // A file is chosen with Browse; a server address is typed here and opened with Enter.
    LabelDatabaseNote
        = named(new QLabel(QStringLiteral("Or a server: postgresql://host/database or service=name, then Enter"),
                    GroupBoxDatabase),
            "LabelDatabaseNote");
    LabelDatabaseNote->setBuddy(EditDatabaseName);
    EditDatabaseName->setAccessibleDescription(LabelDatabaseNote->text());
    BtnOpenDatabse = named(new QPushButton(QStringLiteral("Browse..."), GroupBoxDatabase), "BtnOpenDatabse");
    databaseColumn->addWidget(EditDatabaseName);
    databaseColumn->addWidget(LabelDatabaseNote);
    databaseRow->addLayout(databaseColumn, 1);
    databaseRow->addWidget(BtnOpenDatabse, 0, Qt::AlignTop);
    layout->addWidget(GroupBoxDatabase);

    auto fontGroup = [this, layout](const char *groupName, const char *caption, const char *labelName,
                         const char *buttonName, QGroupBox *&group, QLabel *&label, QPushButton *&button) {
        group = named(new QGroupBox(QString::fromLatin1(caption), this), groupName);
        auto *row = new QHBoxLayout(group);
        label = named(new QLabel(group), labelName);
        button = named(new QPushButton(QStringLiteral("Font..."), group), buttonName);
        row->addWidget(label, 1);
        row->addWidget(button);
        layout->addWidget(group);
    };
    fontGroup("GroupBoxGridFont", "Database Grid Display Font", "LabelGridFont", "BtnGridFont", GroupBoxGridFont,
        LabelGridFont, BtnGridFont);
    fontGroup("GroupBoxMemoFont", "Database Illustration/Sermon Display Font", "LabelMemoFont", "BtnMemoFont",
        GroupBoxMemoFont, LabelMemoFont, BtnMemoFont);
    // The two "Font..." buttons and the other buttons of a group say what they act on.
    BtnOpenDatabse->setAccessibleName(QStringLiteral("Browse for the connected database"));
    BtnGridFont->setAccessibleName(QStringLiteral("Font of the database grid"));
    BtnMemoFont->setAccessibleName(QStringLiteral("Font of illustrations and sermons"));

    GroupBox1 = named(new QGroupBox(QStringLiteral("Manual Start ID"), this), "GroupBox1");
    auto *idRow = new QHBoxLayout(GroupBox1);
    EditManualStartID = named(new QSpinBox(GroupBox1), "EditManualStartID");
    EditManualStartID->setRange(kManualStartIdMin, kManualStartIdMax);
    EditManualStartID->setValue(kManualStartIdMin);
    BtnUpdate = named(new QPushButton(QStringLiteral("Update"), GroupBox1), "BtnUpdate");
    BtnUpdate->setAccessibleName(QStringLiteral("Update manual records to the start ID"));
    idRow->addWidget(EditManualStartID, 1);
    idRow->addWidget(BtnUpdate);
    layout->addWidget(GroupBox1);

    for (QGroupBox *group : {GroupBoxDatabase, GroupBoxGridFont, GroupBoxMemoFont, GroupBox1})
        group->layout()->setContentsMargins(6, 2, 6, 4);

    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // Escape rejects a QDialog, as the cancel button does.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnOpenDatabse, &QPushButton::clicked, this, &TDialogOptions::BtnOpenDatabseClick);
    connect(EditDatabaseName, &QLineEdit::returnPressed, this,
        [this] { openChosenDatabase(EditDatabaseName->text().trimmed(), m_openDatabase); });
    connect(BtnGridFont, &QPushButton::clicked, this, &TDialogOptions::BtnGridFontClick);
    connect(BtnMemoFont, &QPushButton::clicked, this, &TDialogOptions::BtnMemoFontClick);
    connect(BtnUpdate, &QPushButton::clicked, this, guarded([this] { BtnUpdateClick(); }));
}

void TDialogOptions::showEvent(QShowEvent *event)
{
    // The dialog's size, unless the desktop's font needs more room; measured once, when first needed.
    if (!m_sized) {
        m_sized = true;
        // The three lists line up under each other.
        int labelWidth = 0;
        for (QLabel *label : {Label1, Label2, Label3})
            labelWidth = std::max(labelWidth, label->sizeHint().width());
        for (QLabel *label : {Label1, Label2, Label3})
            label->setMinimumWidth(labelWidth);
        setFixedSize(QSize(373, 441).expandedTo(layout()->totalMinimumSize()));
    }
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TDialogOptions::FormShow()
{
    CheckBoxShowSearchTree->setChecked(!m_main->panelTreeView()->isHidden());

    if (const int position = alignmentListPosition(m_main->treeToolBarAlignment()); position >= 0)
        ComboBoxTreeToolBarAlign->setCurrentIndex(position);
    if (const int position = alignmentListPosition(m_main->editToolBarAlignment()); position >= 0)
        ComboBoxEditToolBarAlign->setCurrentIndex(position);

    CheckBoxShowEditToolBarCaptions->setChecked(m_main->editToolBarCaptions());
    CheckBoxShowTreeToolBarCaptions->setChecked(m_main->treeToolBarCaptions());
    if (const int alignment = m_main->gridAlignment(); alignment >= 0 && alignment <= 3)
        ComboBoxResultsGridAlign->setCurrentIndex(alignment);
    CheckBoxShowSearchTabs->setChecked(m_main->searchTabsShown());
    EditDatabaseName->setText(m_main->mainDatabase().Database());
    m_openDatabase = EditDatabaseName->text();
    LabelGridFont->setText(fontLabelText(m_main->gridFont()));
    if (const QFont *memo = m_main->memoFontSetting())
        LabelMemoFont->setText(fontLabelText(*memo));
    describeFonts();
}

void TDialogOptions::describeFonts()
{
    // Tab never rests on the font texts; their buttons say them.
    BtnGridFont->setAccessibleDescription(LabelGridFont->text());
    BtnMemoFont->setAccessibleDescription(LabelMemoFont->text());
}

void TDialogOptions::OKBtnClick()
{
    m_main->panelTreeView()->setVisible(CheckBoxShowSearchTree->isChecked());
    m_main->SetSearchTabsVisible(CheckBoxShowSearchTabs->isChecked());
    if (const int alignment = alignmentOfListPosition(ComboBoxTreeToolBarAlign->currentIndex()); alignment >= 0)
        m_main->setTreeToolBarAlignment(alignment);
    if (const int alignment = alignmentOfListPosition(ComboBoxEditToolBarAlign->currentIndex()); alignment >= 0)
        m_main->setEditToolBarAlignment(alignment);
    m_main->SetEditToolBarCaptions(CheckBoxShowEditToolBarCaptions->isChecked());
    m_main->SetTreeToolBarCaptions(CheckBoxShowTreeToolBarCaptions->isChecked());
    if (ComboBoxResultsGridAlign->currentIndex() >= 0)
        m_main->setGridAlignment(ComboBoxResultsGridAlign->currentIndex());
    m_main->SetResultsViewType(m_main->isSimpleViewDown() ? 0 : 1);
}

void TDialogOptions::BtnOpenDatabseClick()
{
    const QString current = m_main->mainDatabase().Database();
    const FileDialogRequest request(QStringLiteral("NUV - Open Database"),
        QStringLiteral("Access database (*.mdb)|*.mdb|All Files (*.*)|*.*"), QStringLiteral("*.mdb"),
        QFileInfo(current).path());
    const QString chosen = prompts().getOpenFileName(request);
    if (chosen.isEmpty())
        return;
    openChosenDatabase(chosen, EditDatabaseName->text());
}

void TDialogOptions::openChosenDatabase(const QString &chosen, const QString &previous)
{
    if (chosen.isEmpty())
        return;
    // A database the engine refuses counts as a failure too: its error is shown and the previous one reopened.
    bool opened = false;
    runGuarded([&] { opened = m_main->OpenDatabase(chosen); });
    if (opened) {
        EditDatabaseName->setText(m_main->mainDatabase().Database());
        m_openDatabase = EditDatabaseName->text();
        return;
    }
    EditDatabaseName->setText(previous);
    m_main->OpenDatabase(previous);
}

void TDialogOptions::BtnGridFontClick()
{
    bool ok = false;
    const QFont font = prompts().getFont(m_main->gridFont(), &ok);
    if (!ok)
        return;
    m_main->setGridFont(font);
    LabelGridFont->setText(fontLabelText(m_main->gridFont()));
    describeFonts();
}

void TDialogOptions::BtnMemoFontClick()
{
    const QFont *memo = m_main->memoFontSetting();
    if (!memo)
        return;
    bool ok = false;
    const QFont font = prompts().getFont(*memo, &ok);
    if (!ok)
        return;
    m_main->setMemoFont(font);
    LabelMemoFont->setText(fontLabelText(*memo));
    describeFonts();
}

void TDialogOptions::BtnUpdateClick()
{
    if (!prompts().askYesNo(MessageIcon::Warning, QString::fromLatin1(kMsgRenumber)))
        return;
    const int startId = EditManualStartID->value();
    // Both kinds or neither: a failure in the second must not leave the first renumbered.
    EngineTransaction transaction(m_main->mainDatabase().engineDatabase());
    m_main->mainDatabase().engineDatabase().holdCollectionWork(QString::fromLatin1(kIdNumberingWork));
    m_main->executeStatement(RecordKind::Sermons, sermonRenumberStatement(startId));
    m_main->executeStatement(RecordKind::Illustrations, illustrationRenumberStatement(startId));
    transaction.commit();
}

bool TDialogOptions::showSimpleInfo() const
{
    return CheckBoxShowSimpleInfo->isChecked();
}

void TDialogOptions::setShowSimpleInfo(bool on)
{
    CheckBoxShowSimpleInfo->setChecked(on);
}

bool TDialogOptions::showSplash() const
{
    return CheckBoxShowSplash->isChecked();
}

void TDialogOptions::setShowSplash(bool on)
{
    CheckBoxShowSplash->setChecked(on);
}

int TDialogOptions::manualStartId() const
{
    return EditManualStartID->value();
}

void TDialogOptions::setManualStartId(int id)
{
    EditManualStartID->setValue(id);
}

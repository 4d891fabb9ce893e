/*
 * Shows the stored voice instructions as table rows and edits them through one shared dialog. The
 * list m_rows is the master copy: a change goes to it first, then the table is rebuilt from it and
 * the list is saved. Row numbers link the parts: the buttons of a row carry its index, and
 * m_editIndex remembers which row the open dialog will replace. The list is loaded while the
 * content is built, so the operations make sure of the content before they touch it.
 */
#include "ui/inssetting.h"

#include "ui/dialogins.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

struct TypeLook
{
    const char* word;
    const char* name;   // display name, context InsSetting
    const char* style;  // the type cell's icon
};
// The names are only marked for translation here; typeCell translates them when it builds a cell,
// so a rebuilt table follows the current language.
const TypeLook kLooks[] = {
    {"folder", QT_TRANSLATE_NOOP("InsSetting", "文件夹"), "border: none;image: url(:/resources/icons/folder256.png);"},
    {"file", QT_TRANSLATE_NOOP("InsSetting", "应用"), "border: none;image: url(:/resources/icons/file256.png);"},
    {"website", QT_TRANSLATE_NOOP("InsSetting", "网站"), "border: none;image: url(:/resources/icons/website256.png);"},
};

// Gives null for a word not in the table, the empty word included; the caller must then show
// something else.
const TypeLook* lookOf(const QString& word)
{
    for (const TypeLook& l : kLooks)
        if (word == QLatin1String(l.word))
            return &l;
    return nullptr;
}

QFont pointFont(int points)
{
    QFont f;
    f.setPointSize(points);
    return f;
}

} // namespace

InsSetting::InsSetting(QWidget* parent, ContentBuild when)
    : DeferredContent(parent)
{
    setObjectName(QStringLiteral("InsSetting"));
    resize(730, 379);
    startContent(when);
}

void InsSetting::buildContent()
{
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    const QMargins m = top->contentsMargins();
    top->setContentsMargins(m.left(), 0, 60, m.bottom());
    m_addButton = new el::Button(QString(), el::Button::BT_Primary);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    top->addStretch();
    top->addWidget(m_addButton);
    column->addLayout(top);

    m_table = new QTableWidget(0, 5);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    // Cells cannot be edited in place, so the texts in the table change only when rebuildTable
    // copies them from m_rows.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFont(pointFont(12));
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setStyleSheet(QStringLiteral(
        "QHeaderView::section { font-size: 18px;}QTableWidget {alternate-background-color: rgb(224, 224, 224);}"
        "QTableWidget::item:selected{background: #6DBED2;}"));
    QHeaderView* header = m_table->horizontalHeader();
    // The target column takes what the others leave: they are set to 130 + 160 + 100 + 100 = 490
    // pixels.
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->setColumnWidth(0, 130);
    m_table->setColumnWidth(1, 160);
    m_table->setColumnWidth(3, 100);
    m_table->setColumnWidth(4, 100);
    header->setEnabled(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    // The header takes no clicks; its labels keep the text colour.
    header->setStyleSheet(QStringLiteral("QHeaderView::section:hover { background-color: transparent; border: none; }"
                                         "QHeaderView::section { color: #606266; }"));
    m_table->verticalHeader()->hide();
    // Rows of 40 pixels fit the fixed 40 by 40 icon label of typeCell.
    m_table->verticalHeader()->setDefaultSectionSize(40);
    column->addWidget(m_table);

    m_dialog = new DialogIns(this);
    connect(m_addButton, &QPushButton::clicked, this, &InsSetting::openAddDialog);
    connect(m_dialog, &QDialog::accepted, this, &InsSetting::onDialogAccepted);

    // Loaded before retranslate(), because that call fills the table from m_rows. The button, the
    // table and the dialog must exist by then too.
    m_rows = VoiceInstructionStore::load();
    retranslate();   // also fills the table
}

void InsSetting::openAddDialog()
{
    ensureContent();
    // With no row remembered, accepting the dialog appends an instruction instead of replacing
    // one.
    m_editIndex = -1;
    m_dialog->reset();
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->open();
}

// Opens the dialog with the values of one row. Nothing changes until the dialog is accepted; a row
// outside the list is ignored.
void InsSetting::editRow(int row)
{
    ensureContent();
    if (row < 0 || row >= m_rows.size())
        return;
    const VoiceInstruction& r = m_rows.at(row);
    const int code = r.code.toInt();
    // A code without a type word has no entry in the dialog, so "应用" is shown in its place. This
    // is for display only: addInstructionRow puts the stored code back.
    const int index = r.typeWord().isEmpty() ? DialogIns::File : code;
    m_editIndex = row;
    m_dialog->setEditMode(index, r.spoken, r.target);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->open();
}

void InsSetting::deleteRow(int row)
{
    ensureContent();
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows.removeAt(row);
    // The rows below have moved up by one, so the buttons must be made anew to carry the right
    // indexes. After deleting row 1 of 4, the old row 2 is row 1.
    rebuildTable();
    saveInstructions();
}

// Turns the dialog's state into a call of addInstructionRow, for adding and editing alike. The
// words stand in the order of DialogIns::TypeIndex, and an index outside 0 to 2 counts as "file".
// The spoken text is trimmed, the target is passed on as entered.
void InsSetting::onDialogAccepted()
{
    static const char* const words[] = {"folder", "file", "website"};
    const int index = m_dialog->typeIndex();
    const QString type = QLatin1String(index >= 0 && index <= 2 ? words[index] : "file");
    addInstructionRow(type, m_dialog->spokenText().trimmed(), m_dialog->target());
}

// Replaces the edited row or adds a new one, then drops the other rows that match the phrase. With
// rows A, B, C, editing B to the phrase of C first removes B, then C, and appends the result: A,
// B. The duplicates are searched from the end, so a removal does not shift the rows still to be
// checked.
void InsSetting::addInstructionRow(const QString& type, const QString& spoken, const QString& target)
{
    ensureContent();
    VoiceInstruction row{VoiceInstruction::codeForType(type), spoken, target};
    // Both signs are needed: the dialog in edit mode and an index that still lies in the list.
    // Otherwise the row is added as new.
    const bool editing = m_dialog->isEditMode() && m_editIndex >= 0 && m_editIndex < m_rows.size();
    if (editing) {
        // An edited row keeps a type of its own, even one without a name.
        row.code = m_rows.at(m_editIndex).code;
        m_rows.removeAt(m_editIndex);
    }
    // The new row is the one the phrase runs: rows it would shadow go.
    for (int i = m_rows.size() - 1; i >= 0; --i)
        if (VoiceInstructionStore::matches(m_rows.at(i), spoken))
            m_rows.removeAt(i);
    m_rows.append(row);
    m_editIndex = -1;
    rebuildTable();
    saveInstructions();
    // Brings the dialog back to add mode, so that the next call does not count as an edit.
    m_dialog->reset();
}

void InsSetting::saveInstructions()
{
    // Building the content loads the stored rows. Without this, a call on a page not yet shown
    // would save an empty list over them.
    ensureContent();
    VoiceInstructionStore::save(m_rows);
}

// Builds the icon and name of one row. The cell is returned without a parent; setCellWidget in
// rebuildTable hands it to the table, which then owns it.
QWidget* InsSetting::typeCell(const VoiceInstruction& row) const
{
    auto* cell = new QWidget;
    const QString word = row.typeWord();
    cell->setProperty("type", word);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* icon = new QLabel;
    icon->setFixedSize(40, 40);
    auto* name = new QLabel;
    name->setFont(pointFont(12));
    name->setObjectName(QStringLiteral("typeName"));
    if (const TypeLook* look = lookOf(word)) {
        icon->setStyleSheet(QLatin1String(look->style));
        name->setText(QCoreApplication::translate("InsSetting", look->name));
    } else {
        name->setText(row.code);   // a type this version does not know: its stored code
    }
    layout->addWidget(icon, 0, Qt::AlignRight);
    layout->addWidget(name, 0, Qt::AlignLeft);
    return cell;
}

void InsSetting::rebuildTable()
{
    // Going through zero rows drops the old items and cell widgets, so nothing of an earlier list
    // remains.
    m_table->setRowCount(0);
    m_table->setRowCount(m_rows.size());
    QVariantMap penOptions;
    penOptions.insert(QStringLiteral("color"), QColor(QStringLiteral("#606266")));
    penOptions.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#409eff")));
    const QIcon pen = el::Awesome::instance()->icon(QStringLiteral("fa-regular fa-pen-to-square"), penOptions);
    for (int i = 0; i < m_rows.size(); ++i) {
        const VoiceInstruction& r = m_rows.at(i);
        m_table->setCellWidget(i, 0, typeCell(r));
        auto* spoken = new QTableWidgetItem(r.spoken);
        spoken->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_table->setItem(i, 1, spoken);
        auto* target = new QTableWidgetItem(r.target);
        target->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        target->setToolTip(r.target);
        m_table->setItem(i, 2, target);
        auto* edit = new QPushButton;
        edit->setObjectName(QStringLiteral("editButton"));
        edit->setIcon(pen);
        edit->setIconSize(QSize(28, 28));
        edit->setStyleSheet(QStringLiteral("border:none"));
        edit->setCursor(Qt::PointingHandCursor);
        m_table->setCellWidget(i, 3, edit);
        auto* del = new QPushButton;
        del->setObjectName(QStringLiteral("deleteButton"));
        del->setStyleSheet(QStringLiteral("border: none;image: url(:/resources/icons/close.png);"));
        del->setCursor(Qt::PointingHandCursor);
        m_table->setCellWidget(i, 4, del);
        // The index is captured by value and is right only for this build of the table. Code that
        // changes the order or number of m_rows must therefore call rebuildTable() afterwards.
        connect(edit, &QPushButton::clicked, this, [this, i] { editRow(i); });
        connect(del, &QPushButton::clicked, this, [this, i] { deleteRow(i); });
    }
}

// The type names sit in cell widgets made with the old language, so the whole table is rebuilt,
// not just the header.
void InsSetting::retranslate()
{
    ensureContent();
    m_addButton->setText(tr("+添加指令"));
    m_table->setHorizontalHeaderLabels({tr("指令类别"), tr("语音指令"), tr("执行目标"), QString(), QString()});
    setWindowTitle(QCoreApplication::translate("InsSetting", "Form"));
    rebuildTable();
}

bool InsSetting::event(QEvent* e)
{
    // A page not yet built is left alone: retranslate() would build it and read the store too
    // early. It gets the current language when it is built.
    if (e->type() == QEvent::LanguageChange && hasContent())
        retranslate();
    return QWidget::event(e);
}

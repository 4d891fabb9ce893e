/*
 * A form for a spoken command: its type, the phrase and the target to open. reset prepares it for
 * adding and setEditMode, which builds on reset, for editing; the caller then reads the values
 * through the getters. The selected type drives the hint and whether the browse action is visible.
 * onCreate lets the dialog close as accepted only if VoiceInstructionStore raises no refusal.
 * Title and hint are remembered as untranslated source strings, so retranslate can show them again
 * in a new language.
 */
#include "ui/dialogins.h"

#include "dispatch/voiceinstructions.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"
#include "widgets/el/input.h"
#include "widgets/el/messagebox.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexed by the type value, so the order has to be folder, application, website. The macro only
// marks the strings for translation; tr() looks them up when they are shown.
const char* const kHints[] = {
    QT_TRANSLATE_NOOP("DialogIns", "语音指令 + 选择文件夹路径 → 说出指令词直接打开目标文件夹"),
    QT_TRANSLATE_NOOP("DialogIns", "语音指令 + 选择应用文件（如 .exe） → 说出指令词自动启动应用"),
    QT_TRANSLATE_NOOP("DialogIns", "语音指令 + 输入完整网址（如 https://...） → 说出指令词即刻跳转至网页"),
};
const char* const kSeparatorRefused = QT_TRANSLATE_NOOP("DialogIns", "语音指令和执行目标不能包含“|”");
const char* const kFormTitle = QT_TRANSLATE_NOOP("DialogIns", "添加个性化指令");
const char* const kAddTitle = QT_TRANSLATE_NOOP("DialogIns", "添加语音指令");
const char* const kEditTitle = QT_TRANSLATE_NOOP("DialogIns", "编辑");

// Made without a parent; the layout it is put in hands it to the widget that layout belongs to.
QLabel* formLabel(Qt::Alignment alignment)
{
    auto* label = new QLabel;
    label->setStyleSheet(QStringLiteral("font-size: 16px"));
    label->setAlignment(alignment);
    return label;
}

} // namespace

DialogIns::DialogIns(QWidget* parent)
    : FramelessWindow<QDialog>(true, parent, true)
    , m_picker([this](bool folder) {
        // True asks for a folder, false for a file. Both dialogs return an empty string when
        // cancelled, which browse relies on.
        return folder ? QFileDialog::getExistingDirectory(this, tr("Select a Directory"), QString(),
                                                          QFileDialog::ShowDirsOnly)
                      : QFileDialog::getOpenFileName(this, tr("Open"));
    })
{
    setObjectName(QStringLiteral("DialogIns"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("border-radius: 4px;background-color: #fff;"));
    setContentsMargins(5, 5, 5, 5);
    resize(592, 438);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("widget"));
    outer->addWidget(body);
    el::addFrameShadow(body);

    auto* column = new QVBoxLayout(body);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(0);
    column->setContentsMargins(20, 10, 20, 0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("label"));
    m_title->setStyleSheet(QStringLiteral("font-family: Microsoft YaHei; font-size: 18px; color: #303133;"));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_closeButton = new QPushButton;
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setIcon(el::closeGlyphIcon());
    m_closeButton->setIconSize(QSize(20, 20));
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; border: 0px }"));
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_closeButton);
    column->addLayout(titleRow);
    setTitleBarWidgets({body, m_title});

    // The grid has no parent until addLayout below; the widgets added to it before then become
    // children of body at that point.
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Only the bottom margin keeps the style's default.
    const QMargins gm = grid->contentsMargins();
    grid->setContentsMargins(20, 20, 20, gm.bottom());
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(20);

    m_typeLabel = formLabel(Qt::AlignRight | Qt::AlignVCenter);
    m_type = new el::Select;
    // Three blank entries, because setItemText does nothing for an index that does not exist.
    // retranslate names them.
    m_type->addItems({QString(), QString(), QString()});
    m_spokenLabel = formLabel(Qt::AlignRight | Qt::AlignVCenter);
    m_spoken = new el::Input(el::Input::Clearable);
    m_targetLabel = formLabel(Qt::AlignRight | Qt::AlignTop);
    auto* targetLabelBox = new QVBoxLayout;
    targetLabelBox->setContentsMargins(0, 10, 0, 0);
    targetLabelBox->addWidget(m_targetLabel);
    targetLabelBox->addStretch();
    m_target = new el::Input(el::Input::Default);
    QVariantMap browseOptions;
    browseOptions.insert(QStringLiteral("color"), QColor(QStringLiteral("#C0C4CC")));
    browseOptions.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#909399")));
    m_browse = m_target->addAction(el::Awesome::instance()->icon(QStringLiteral("fa-regular fa-folder-open"),
                                                                 browseOptions),
                                   QLineEdit::TrailingPosition);
    m_hint = new QLabel;
    m_hint->setObjectName(QStringLiteral("hintLabel"));
    m_hint->setStyleSheet(QStringLiteral("font-size: 12px;"));
    m_hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_hint->setWordWrap(true);

    grid->addWidget(m_typeLabel, 0, 0);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(m_spokenLabel, 1, 0);
    grid->addWidget(m_spoken, 1, 1);
    grid->addLayout(targetLabelBox, 2, 0);
    grid->addWidget(m_target, 2, 1, Qt::AlignTop);
    // The hint spans both columns, below all the fields.
    grid->addWidget(m_hint, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(40);
    buttons->setContentsMargins(100, 30, 100, 60);
    m_cancel = new el::Button(QString());
    m_create = new el::Button(QString(), el::Button::BT_Primary);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    column->addLayout(buttons);

    // Chosen before the signal is connected, so updateForType does not run yet. Both source
    // strings have to be set before retranslate, which passes them to tr().
    m_type->setCurrentIndex(File);
    m_hintSource = kHints[File];
    m_titleSource = kFormTitle;
    connect(m_type, qOverload<int>(&QComboBox::currentIndexChanged), this, &DialogIns::updateForType);
    connect(m_browse, &QAction::triggered, this, &DialogIns::browse);
    connect(m_create, &QPushButton::clicked, this, &DialogIns::onCreate);
    // Both ways out share onCancel; the flag only decides whether the title is put back.
    connect(m_cancel, &QPushButton::clicked, this, [this] { onCancel(true); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { onCancel(false); });
    retranslate();
}

void DialogIns::reset()
{
    m_editMode = false;
    m_spoken->clear();
    m_target->clear();
    m_type->setEnabled(true);
    m_type->setCurrentIndex(File);
    // Called explicitly because setCurrentIndex emits nothing when File is already selected.
    // Without it, a refusal text left in the hint by onCreate would still be there.
    updateForType();
    setTitle(kAddTitle);
    m_closeButton->setFocus();
}

// reset has to come first: it clears the edit flag, both fields and the title, and would undo what
// follows. The type is locked while editing, and onCancel takes the disabled select as the sign of
// an edit.
void DialogIns::setEditMode(int typeIndex, const QString& spoken, const QString& target)
{
    reset();
    m_editMode = true;
    setTitle(kEditTitle);
    // A type other than File updates the hint and browse action through the signal; for File
    // nothing changes, and reset has already set them.
    m_type->setCurrentIndex(typeIndex);
    m_type->setEnabled(false);
    m_spoken->setText(spoken);
    m_target->setText(target);
}

int DialogIns::typeIndex() const { return m_type->currentIndex(); }
QString DialogIns::spokenText() const { return m_spoken->text(); }
QString DialogIns::target() const { return m_target->text(); }
QString DialogIns::title() const { return m_title->text(); }
QString DialogIns::hint() const { return m_hint->text(); }
bool DialogIns::browseVisible() const { return m_browse->isVisible(); }
QPushButton* DialogIns::createButton() const { return m_create; }
QPushButton* DialogIns::cancelButton() const { return m_cancel; }

void DialogIns::browse()
{
    // Only Folder opens the directory picker. Website has its browse action hidden by
    // updateForType, which leaves File for the file picker.
    const QString picked = m_picker(typeIndex() == Folder);
    // A cancelled picker leaves what the field held.
    if (!picked.isEmpty())
        m_target->setText(picked);
}

void DialogIns::onCreate()
{
    using VoiceInstructionStore::Refusal;
    // Checks the current field contents before anything closes, so a refused entry stays on screen
    // to be corrected.
    const Refusal why = VoiceInstructionStore::refusal(spokenText(), target());
    if (why == Refusal::Separator) {
        // The refusal takes the place of the hint and is kept as its source, so a language change
        // translates it too. It stays until the type changes or reset runs.
        m_hintSource = kSeparatorRefused;
        m_hint->setText(tr(m_hintSource));
        return;
    }
    // Other refusals also keep the dialog open, but without a message.
    if (why != Refusal::None)
        return;
    // Unlocks the type after an edit. The fields are not cleared, so the getters still return the
    // accepted values after accept().
    m_type->setEnabled(true);
    accept();
}

void DialogIns::onCancel(bool fromCancelButton)
{
    // Disabled means an edit is being abandoned. The cancel button also restores the add title;
    // the close button leaves the edit title until reset or setEditMode sets another.
    if (!m_type->isEnabled()) {
        m_type->setEnabled(true);
        if (fromCancelButton)
            setTitle(kAddTitle);
    }
    m_editMode = false;
    reject();
}

void DialogIns::updateForType()
{
    const int index = typeIndex();
    // Guards the array: with nothing selected the index is -1, and the hint for File is shown.
    m_hintSource = kHints[index >= 0 && index <= Website ? index : File];
    m_hint->setText(tr(m_hintSource));
    // A web address is typed, not picked, so there is nothing to browse for.
    m_browse->setVisible(index != Website);
}

void DialogIns::setTitle(const char* text)
{
    // Keeps the pointer itself, so the text has to outlive the dialog; the callers here pass
    // string constants.
    m_titleSource = text;
    m_title->setText(tr(text));
}

void DialogIns::retranslate()
{
    setWindowTitle(QCoreApplication::translate("DialogIns", "Dialog"));
    m_title->setText(tr(m_titleSource));
    m_typeLabel->setText(tr("指令类别"));
    m_spokenLabel->setText(tr("语音指令"));
    m_targetLabel->setText(tr("执行目标"));
    // Renaming entries in place keeps the current selection, so no type change is signalled.
    m_type->setItemText(Folder, tr("文件夹"));
    m_type->setItemText(File, tr("应用"));
    m_type->setItemText(Website, tr("网站"));
    m_cancel->setText(tr("取消"));
    m_create->setText(tr("创建"));
    // Shows whatever the hint last held, be it a type's hint or the refusal.
    m_hint->setText(tr(m_hintSource));
}

bool DialogIns::event(QEvent* e)
{
    // Qt sends this event when a translator is installed or removed. It still goes on to the base
    // class afterwards.
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    return FramelessWindow<QDialog>::event(e);
}

/*
 * Dialogs that bind functions to the mouse keys and the wheel, and the line edit that records a
 * key sequence. There is no confirm step: the slots write a choice to Options at once and, where
 * the device must know of it, pass a mode to the mouse if there is one. The function lists come
 * from the keyfunction menus, whose keywords are the stored values while their texts are only
 * shown. Since a change of a list means a user's choice, code that refills a list blocks its
 * signals.
 */
#include "ui/keyfunctiondialogs.h"

#include "base/keyfunctions.h"
#include "base/options.h"
#include "device/mousedevice.h"
#include "device/mousekey.h"
#include "widgets/el/checkbox.h"
#include "widgets/el/input.h"

#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Holds a radio button's keyword, so onButtonClicked can store it without looking at the
// translated text.
const char kValueProperty[] = "optionValue";

// Picks the title icon by the option name of the short press; a name other than the two tested
// gets the voice icon.
QString iconFor(const QByteArray& shortKey)
{
    if (shortKey == OptionKey::translationShort)
        return QStringLiteral(":/resources/icons/icon_trans.png");
    if (shortKey == OptionKey::assistantShort)
        return QStringLiteral(":/resources/icons/icon_Akey.png");
    return QStringLiteral(":/resources/icons/icon_voice.png");
}

// The entry whose data is exactly the value (stored bindings are compared
// as the short-press table compares them); -1 when none.
int findData(const QComboBox* box, const QString& value)
{
    return box->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// A list of the keys' dialog: its functions' texts, each with its keyword.
void fillMenu(QComboBox* box, keyfunction::Menu menu)
{
    // Clearing sets the current index to -1 and the first item added makes it 0, and both can emit
    // currentIndexChanged. Callers therefore block the box's signals around this call and set the
    // wanted index afterwards.
    box->clear();
    for (int i = 0; i < keyfunction::menuSize(menu); ++i) {
        const keyfunction::KeyFunction& f = *keyfunction::menuEntry(menu, i);
        box->addItem(keyfunction::text(f, menu), QString::fromLatin1(f.keyword));
    }
}

} // namespace

// --- ShortcutLineEdit ------------------------------------------------------------

ShortcutLineEdit::ShortcutLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // Read-only keeps typed characters and pasted text out; the text is set by keyPressEvent or by
    // code.
    setReadOnly(true);
    m_clearButton = new QPushButton(this);
    m_clearButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->hide();
    m_clearButton->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background: transparent; padding: 2px; }"
        "QPushButton:hover { background: rgba(255, 0, 0, 50); border-radius: 2px; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 2, 0);
    layout->addStretch();
    layout->addWidget(m_clearButton);
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        clear();
        m_clearButton->hide();
    });
    // The button's visibility follows the text. Code that sets the text with signals blocked must
    // show or hide the button itself, as custShow does.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clearButton->setVisible(!text.isEmpty()); });
    retranslate();
}

void ShortcutLineEdit::retranslate()
{
    setPlaceholderText(tr("按下快捷键..."));
    m_clearButton->setToolTip(tr("清除快捷键"));
}

// Turns one key press into the text of a key sequence and replaces the old one. For Ctrl+Shift+A,
// the presses of Ctrl and Shift alone are ignored; the press of A carries both modifiers and gives
// "Ctrl+Shift+A".
void ShortcutLineEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // These keys clear the field whatever modifiers are held, so they cannot be part of a
    // sequence. Accepting the event keeps Escape from going on to the parent, where it could close
    // a dialog.
    if (key == Qt::Key_Escape || key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        clear();
        m_clearButton->hide();
        event->accept();
        return;
    }
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt
        || key == Qt::Key_unknown || key == 0) {
        event->ignore();
        return;
    }
    // Other modifier bits, such as the keypad flag, are dropped, so a digit gives the same
    // sequence from the keypad and from the main keys.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The portable form does not depend on the language, so a stored sequence reads the same after
    // a language change.
    const QString text = QKeySequence(key | int(mods)).toString(QKeySequence::PortableText);
    // Compared before setText(), since afterwards the two would always be equal.
    const bool same = text == this->text();
    setText(text);
    // A repeated combination is applied again (textChanged only fires on change).
    if (same)
        emit textChanged(text);
    event->accept();
}

void ShortcutLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const QSize hint = m_clearButton->sizeHint();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    m_clearButton->move(rect().right() - frame - hint.width(), (rect().bottom() - hint.height()) / 2);
}

void ShortcutLineEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLineEdit::changeEvent(event);
}

// --- VoiceTraAssSetting ----------------------------------------------------------

VoiceTraAssSetting::VoiceTraAssSetting(const char* shortKey, const char* longKey, const char* shortIndexKey,
                                       const char* longIndexKey, MouseDevice* mouse, QWidget* parent)
    : CustomDialog(tr("按键设置"), QStringLiteral(":/resources/icons/icon_voice.png"), parent),
      m_shortKey(shortKey), m_longKey(longKey), m_shortIndexKey(shortIndexKey), m_longIndexKey(longIndexKey),
      m_mouse(mouse)
{
    // The option name of the short press tells which key this dialog serves; the title, the icon
    // and mouseKey() all derive from it.
    setTitleText(titleText());
    setTitleIcon(iconFor(m_shortKey));

    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    m_shortLabel = new QLabel;
    v->addWidget(m_shortLabel);
    m_shortSelect = new el::Select;
    m_longSelect = new el::Select;
    // Both blocks last until the constructor ends, so filling the list and selecting the stored
    // entry does not call the slots and write the options again.
    const QSignalBlocker blockShort(m_shortSelect);
    const QSignalBlocker blockLong(m_longSelect);
    fillShortList();
    // A stored key sequence matches no entry and leaves the list at -1; custShow then handles it.
    // The long press list is still empty here and is filled by custShow too.
    m_shortSelect->setCurrentIndex(findData(m_shortSelect, Options::get(m_shortKey.constData())));
    connect(m_shortSelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VoiceTraAssSetting::onClickChanged);
    v->addWidget(m_shortSelect);

    auto* form = new QFormLayout;
    m_shortcutLabel = new QLabel;
    m_shortcut = new ShortcutLineEdit;
    form->addRow(m_shortcutLabel, m_shortcut);
    connect(m_shortcut, &QLineEdit::textChanged, this, &VoiceTraAssSetting::onShortcutChanged);
    v->addLayout(form);

    m_longLabel = new QLabel;
    v->addWidget(m_longLabel);
    connect(m_longSelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VoiceTraAssSetting::onLongClickChanged);
    v->addWidget(m_longSelect);
    v->addStretch();

    m_shortLabel->setText(tr("单击按键功能"));
    m_longLabel->setText(tr("长按按键功能"));
    m_shortcutLabel->setText(tr("快捷键"));
    addContentWidget(content);
    setFixedSize(400, 300);
    centerOnPrimaryScreen();
}

// Compares the option name by content and falls back to the voice key, as titleText() and
// iconFor() do.
int VoiceTraAssSetting::mouseKey() const
{
    if (m_shortKey == OptionKey::translationShort)
        return keyCode(MouseKey::Translation);
    if (m_shortKey == OptionKey::assistantShort)
        return keyCode(MouseKey::Assistant);
    return keyCode(MouseKey::Voice);
}

QString VoiceTraAssSetting::titleText() const
{
    if (m_shortKey == OptionKey::translationShort)
        return tr("翻译键设置");
    if (m_shortKey == OptionKey::assistantShort)
        return tr("助手键设置");
    return tr("语音键设置");
}

void VoiceTraAssSetting::fillShortList()
{
    fillMenu(m_shortSelect, keyfunction::KeyShort);
}

void VoiceTraAssSetting::fillLongList()
{
    fillMenu(m_longSelect, keyfunction::KeyLong);
}

void VoiceTraAssSetting::setKeyMode(int mode)
{
    // Without a mouse the choice is still stored; only the device is not told.
    if (m_mouse)
        m_mouse->setKeyMode(mouseKey(), mode);
}

// Brings the lists and the field in line with the stored options, then shows the dialog. The short
// press value is either a keyword, which selects its entry, or a typed sequence, which goes into
// the field.
void VoiceTraAssSetting::custShow()
{
    const int storedIndex = Options::get(m_shortIndexKey.constData()).toInt();
    // Copied before the list is touched. While the field is empty, selecting an entry runs
    // onClickChanged, which writes that entry's keyword to this option; the onShortcutChanged call
    // below puts the sequence back from this copy. The index is clamped as well: a stored 7 in a
    // list of 5 entries selects 4.
    const QString shortValue = Options::get(m_shortKey.constData());
    const int index = findData(m_shortSelect, shortValue);
    qDebug() << "custShow:" << index;
    if (index < 0 && !shortValue.isEmpty()) {
        // A typed key sequence: the list shows the entry chosen before it.
        m_shortSelect->setCurrentIndex(qBound(0, storedIndex, m_shortSelect->count() - 1));
        {
            const QSignalBlocker block(m_shortcut);
            m_shortcut->setText(shortValue);
        }
        // The blocked textChanged did not reach the field's own handler, so the clear button is
        // shown by hand.
        m_shortcut->clearButton()->setVisible(true);
        // The sequence stays bound: its press mode is set whatever the list did.
        onShortcutChanged(shortValue);
    } else if (index >= 0) {
        const QSignalBlocker block(m_shortSelect);
        m_shortSelect->setCurrentIndex(index);
    }
    {
        const QSignalBlocker block(m_longSelect);
        fillLongList();
        const int longIndex = findData(m_longSelect, Options::get(m_longKey.constData()));
        // An unknown long press value shows the first entry, but the stored value stays until the
        // user picks another one, because the signals are blocked.
        m_longSelect->setCurrentIndex(longIndex < 0 ? 0 : longIndex);
    }
    show();
    raise();
    activateWindow();
}

// Stores the chosen entry and sets the press mode: 0 for the first entry, 1 for the others. Also
// called by onShortcutChanged, to bind the entry again after the field was cleared.
void VoiceTraAssSetting::onClickChanged(int index)
{
    if (index < 0)
        return;
    const QString data = m_shortSelect->itemData(index).toString();
    qDebug() << "选中项文本:" << m_shortSelect->itemText(index) << ", 关联数据:" << data;
    setKeyMode(index != 0 ? 1 : 0);
    Options::set(m_shortIndexKey.constData(), QString::number(index));
    // A sequence in the field takes precedence. Choosing entry 3 while it holds "Ctrl+C" stores
    // only the index 3; when the field is cleared, onShortcutChanged calls this again with 3 and
    // the keyword is stored.
    if (m_shortcut->text().isEmpty())
        Options::set(m_shortKey.constData(), data);
}

void VoiceTraAssSetting::onLongClickChanged(int index)
{
    // An index of -1 means that no entry is selected, so there is no keyword to store.
    if (index < 0)
        return;
    const QString data = m_longSelect->itemData(index).toString();
    qDebug() << "选中项文本:" << m_longSelect->itemText(index) << ", 关联数据:" << data;
    Options::set(m_longIndexKey.constData(), QString::number(index));
    Options::set(m_longKey.constData(), data);
}

// A sequence replaces the list's keyword as the short press binding; an empty text gives the
// binding back to the list. With no entry selected, moving the list from -1 to 0 emits the signal
// that runs onClickChanged; otherwise no change would be signalled, so it is called directly.
void VoiceTraAssSetting::onShortcutChanged(const QString& text)
{
    if (!text.isEmpty()) {
        setKeyMode(1);
        Options::set(m_shortKey.constData(), text);
        return;
    }
    // No entry chosen yet: the sequence gives way to "请选择".
    if (m_shortSelect->currentIndex() < 0)
        m_shortSelect->setCurrentIndex(0);
    else
        onClickChanged(m_shortSelect->currentIndex());
}

void VoiceTraAssSetting::retranslate()
{
    {
        const QSignalBlocker block(m_shortSelect);
        fillShortList();
        m_shortSelect->setCurrentIndex(findData(m_shortSelect, Options::get(m_shortKey.constData())));
    }
    {
        const QSignalBlocker block(m_longSelect);
        // The position is read before the refill, which loses it. It stays -1 if custShow has not
        // filled the list yet.
        const int current = m_longSelect->currentIndex();
        fillLongList();
        m_longSelect->setCurrentIndex(current);
    }
    setTitleText(titleText());
    m_shortLabel->setText(tr("单击按键功能"));
    m_longLabel->setText(tr("长按按键功能"));
    m_shortcutLabel->setText(tr("快捷键"));
}

void VoiceTraAssSetting::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    CustomDialog::changeEvent(event);
}

// --- AKeySetting -----------------------------------------------------------------

AKeySetting::AKeySetting(MouseDevice* mouse, QWidget* parent)
    : CustomDialog(tr("自定义键设置"), QStringLiteral(":/resources/icons/icon_Akey.png"), parent), m_mouse(mouse)
{
    setFixedSize(560, 400);
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    // Builds one group of radio buttons from a menu, three to a row: entry 4 lands in row 4 / 3 =
    // 1, column 4 % 3 = 1. Each button is appended in menu order, so its position in the list is
    // its menu index, which retranslate() relies on. A stored value that matches no keyword leaves
    // the group unchecked.
    const auto section = [&](keyfunction::Menu menu, QList<el::Radio*>* buttons, const char* option) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(5);
        grid->setVerticalSpacing(5);
        // Each section has a group of its own, so the long press and short press choices do not
        // uncheck each other.
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        const QString stored = Options::get(option);
        for (int i = 0; i < keyfunction::menuSize(menu); ++i) {
            const char* keyword = keyfunction::menuEntry(menu, i)->keyword;
            auto* b = new el::Radio(QString(), 1);
            b->setProperty(kValueProperty, QString::fromLatin1(keyword));
            b->setChecked(stored == QLatin1String(keyword));
            grid->addWidget(b, i / 3, i % 3);
            group->addButton(b);
            buttons->append(b);
        }
        // buttonClicked comes from clicks and not from setChecked(), so showing the stored choice
        // does not write it back.
        connect(group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
                &AKeySetting::onButtonClicked);
        v->addLayout(grid);
    };
    m_longLabel = new QLabel;
    v->addWidget(m_longLabel);
    section(keyfunction::CustomLong, &m_longButtons, OptionKey::assistantLong);
    m_shortLabel = new QLabel;
    v->addWidget(m_shortLabel);
    section(keyfunction::CustomShort, &m_shortButtons, OptionKey::assistantShort);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("http://")));
    m_address = new el::Input(el::Input::Clearable);
    m_address->setText(Options::get(OptionKey::aKeyUrl));
    connect(m_address, &QLineEdit::textChanged, this, &AKeySetting::onInputChange);
    row->addWidget(m_address, 1);
    v->addLayout(row);
    v->addStretch();
    addContentWidget(content);
    retranslate();
    centerOnPrimaryScreen();
}

void AKeySetting::retranslate()
{
    setTitleText(tr("自定义键设置"));
    m_longLabel->setText(tr("长按"));
    m_shortLabel->setText(tr("短按"));
    for (int i = 0; i < m_longButtons.size(); ++i)
        m_longButtons[i]->setText(keyfunction::text(*keyfunction::menuEntry(keyfunction::CustomLong, i),
                                                    keyfunction::CustomLong));
    for (int i = 0; i < m_shortButtons.size(); ++i)
        m_shortButtons[i]->setText(keyfunction::text(*keyfunction::menuEntry(keyfunction::CustomShort, i),
                                                     keyfunction::CustomShort));
}

// The list that holds the button decides which option is written. A short press choice also sets
// the assistant key's mode to 1 on the mouse; a long press choice sends no mode.
void AKeySetting::onButtonClicked(QAbstractButton* button)
{
    auto* radio = qobject_cast<el::Radio*>(button);
    if (!radio)
        return;
    const QString value = radio->property(kValueProperty).toString();
    if (m_longButtons.contains(radio)) {
        qDebug() << "custom key long press:" << value;
        Options::set(OptionKey::assistantLong, value);
    } else if (m_shortButtons.contains(radio)) {
        qDebug() << "custom key short press:" << value;
        Options::set(OptionKey::assistantShort, value);
        if (m_mouse)
            m_mouse->setKeyMode(keyCode(MouseKey::Assistant), 1);
    }
}

// Runs on each edit of the text, so half-typed addresses and the empty text are stored too.
void AKeySetting::onInputChange(QString text)
{
    Options::set(OptionKey::aKeyUrl, text);
}

// --- WheelSetting ----------------------------------------------------------------

WheelSetting::WheelSetting(MouseDevice* mouse, QWidget* parent)
    : CustomDialog(tr("滚轮键设置"), QStringLiteral(":/resources/icons/icon_wheel.png"), parent), m_mouse(mouse)
{
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    m_open = new el::Radio(QString(), 1);
    m_closed = new el::Radio(QString(), 1);
    v->addWidget(m_open);
    v->addWidget(m_closed);
    v->addStretch();
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_open);
    group->addButton(m_closed);
    connect(group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &WheelSetting::onButtonClicked);
    addContentWidget(content);
    setFixedSize(400, 200);
    retranslate();
    centerOnPrimaryScreen();
    // The constructor checks neither button; followMouse() sets them from the mouse when its info
    // report arrives.
    if (m_mouse)
        connect(m_mouse, &HIDDevice::onInfoData, this, &WheelSetting::followMouse);
}

// Shows the mouse's own state: 1 checks "弹出网址", other values or no mouse check the second button.
// setChecked() does not emit buttonClicked, so following the mouse neither writes the option nor
// sends the value back.
void WheelSetting::followMouse()
{
    const int wheel = m_mouse ? m_mouse->wheel() : 0;
    qDebug() << "WBL: " << wheel;
    (wheel == 1 ? m_open : m_closed)->setChecked(true);
}

void WheelSetting::retranslate()
{
    setTitleText(tr("滚轮键设置"));
    m_open->setText(tr("弹出网址"));
    m_closed->setText(tr("不弹出网址"));
}

// Maps the clicked button to 1 or 0, stores it and then sends it to the mouse; without a mouse it
// is only stored.
void WheelSetting::onButtonClicked(QAbstractButton* button)
{
    int value = -1;
    if (button == m_open) {
        qDebug() << "弹出网址被选中";
        value = 1;
    } else if (button == m_closed) {
        qDebug() << "不弹出网址被选中";
        value = 0;
    } else {
        return;
    }
    Options::set(OptionKey::wheelWeb, QString::number(value));
    if (m_mouse)
        m_mouse->setWheel(value);
}

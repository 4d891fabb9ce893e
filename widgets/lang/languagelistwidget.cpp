/*
 * Builds a fixed-size window that offers the languages of one list type. The constructor creates
 * the widgets, fills the list once from the language table and passes item clicks on as this
 * class's own signal; storing the pick and closing the window are left to the receiver. Searching
 * hides rows instead of removing them, so items keep their codes and positions. A language change
 * at run time renews the title only, while the rows keep the names read at construction.
 */
#include "widgets/lang/languagelistwidget.h"
#include "base/options.h"

#include "widgets/el/awesome.h"
#include "widgets/el/input.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 500;
constexpr uint kGlyphLanguage = 0xf1ab;
constexpr uint kGlyphClose = 0xf00d;

const char kListStyle[] =
    "QListWidget { border: 1px solid rgb(230, 230, 230); font-size: 16px; outline: none; }"
    "QListWidget::item { padding: 5px; border: none; }"
    "QListWidget::item:hover { background: rgb(230, 230, 230); }"
    "QListWidget::item:selected { background: rgb(230, 230, 230); color: #101010;"
    " border: none; outline: none; }"
    "QListWidget::item:focus { outline: none; }";

const char kScrollBarStyle[] =
    "QScrollBar:vertical { width: 10px; background: transparent; border: none; margin: 0px; }"
    "QScrollBar::handle:vertical { background: #A3A3A3; min-height: 20px; border-radius: 5px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; border: none;"
    " background: none; subcontrol-origin: margin; }"
    "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { width: 0px; height: 0px; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }";

QIcon glyph(uint code, const char* color, const char* active)
{
    QVariantMap options;
    options.insert(QStringLiteral("color"), QColor(QLatin1String(color)));
    options.insert(QStringLiteral("color-active"), QColor(QLatin1String(active)));
    return el::Awesome::instance()->icon(fa::fa_solid, int(code), options);
}

// The code sits under the decoration role; it is data, not an icon, so no
// room is kept for one.
class CodeItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call must come first: it reads the decoration role, which has the same value as
        // kLanguageCodeRole (1), and sets the feature flag that is cleared below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->features &= ~QStyleOptionViewItem::HasDecoration;
        option->icon = QIcon();
    }
};

} // namespace

LanguageListWidget::LanguageListWidget(LanguageListWidgetType type, QWidget* parent)
    : FramelessWindow<QWidget>(true, parent, true)
    , m_type(type)
{
    // A floating tool window, not a tool-tip: tool-tip windows never receive
    // the keyboard focus on X11, which would leave the search input dead.
    makeFloatingToolWindow();
    // Showing the window does not take activation away from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without a selector this style also reaches the child widgets, which is why the close button
    // sets its own transparent background.
    setStyleSheet(QStringLiteral("border-radius: 4px;background-color: #fff;"));
    // Leaves room around the panel for its shadow, whose blur radius is also 14; the outer layout
    // adds no margin of its own.
    setContentsMargins(14, 14, 14, 14);
    setFixedSize(kWidth, kHeight);
    // Centres the window in the area free of task bars. An area of 1920 x 1040 at (0, 0) gives x =
    // (1920 - 400) / 2 = 760 and y = (1040 - 500) / 2 = 270. Without a primary screen the window
    // is not moved.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    outer->addWidget(m_panel);
    auto* shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(14);
    m_panel->setGraphicsEffect(shadow);
    // Dragging the panel's background moves the window.
    setTitleBarWidgets({m_panel});
    auto* inner = new QVBoxLayout(m_panel);

    auto* header = new QHBoxLayout;
    m_icon = new QLabel(m_panel);
    m_icon->setFixedSize(30, 30);
    m_icon->setPixmap(glyph(kGlyphLanguage, "#606266", "#606266").pixmap(30, 30));
    header->addWidget(m_icon, 0, Qt::AlignLeft);
    m_title = new QLabel(listTitle(m_type), m_panel);
    m_title->setStyleSheet(QStringLiteral("font-size: 18px"));
    header->addWidget(m_title);
    header->addStretch();
    m_close = new QPushButton(m_panel);
    m_close->setIcon(glyph(kGlyphClose, "#909399", "#409EFF"));
    m_close->setIconSize(QSize(30, 30));
    m_close->setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the keyboard focus where it was, for example in the search
    // input.
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setStyleSheet(
        QStringLiteral("QPushButton { background-color: transparent; border: 1px }"));
    // Closing deletes the window only when its opener has set WA_DeleteOnClose, as SearchButton
    // does.
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    header->addWidget(m_close, 0, Qt::AlignRight);
    inner->addLayout(header);

    m_search = new el::Input(el::Input::Clearable, m_panel);
    inner->addWidget(m_search);

    m_list = new QListWidget(m_panel);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSpacing(1);
    m_list->setItemDelegate(new CodeItemDelegate(m_list));
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(QString::fromLatin1(kListStyle));
    m_list->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    inner->addWidget(m_list);

    // textChanged also fires when code sets or clears the text, so the list follows those changes
    // as well as typing.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        qDebug().noquote() << "t" << text;
        filterLanguages(m_list, text);
    });

    fillLanguages();
    qDebug().noquote() << "LanguageListWidget ";
    // The item handed on belongs to m_list, so a receiver must not keep the pointer beyond the
    // life of this window.
    connect(m_list, &QListWidget::itemClicked, this, &LanguageListWidget::itemClicked);
}

QString LanguageListWidget::listTitle(int type)
{
    switch (type) {
    case VI: return tr("语音识别");
    case VT: return tr("语音翻译");
    case OI: return tr("截图识别");
    case OT: return tr("截图翻译");
    case WI: return tr("划词识别");
    case WT: return tr("划词翻译");
    default: return tr("按键设置");
    }
}

// Both columns are taken from the same table, so position i means the same language in each. Items
// are appended without clearing the list first, so a second call would double the entries.
void LanguageListWidget::fillLanguages()
{
    const LanguageTable table = loadLanguageTable(m_type);
    const QStringList codes = languageTableColumn(table, kLanguageCodeColumn);
    const QStringList names =
        languageTableColumn(table, languageDisplayColumn(Options::get(OptionKey::sysLang)));
    // Starts at 1 because row 0 is the header. An empty table, as from a file that could not be
    // opened, leaves the list empty.
    for (int i = 1; i < names.size() && i < codes.size(); ++i) {
        // Rows without a name in this language (the dialects outside a
        // Chinese interface) or without a code are not offered.
        if (names.at(i).isEmpty() || codes.at(i).isEmpty())
            continue;
        // Passing m_list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(names.at(i), m_list);
        item->setData(kLanguageCodeRole, codes.at(i));
    }
}

void LanguageListWidget::filterLanguages(QListWidget* listWidget, QString searchText)
{
    // An empty search text matches every item, so clearing it shows all again.
    for (int i = 0; i < listWidget->count(); ++i) {
        QListWidgetItem* item = listWidget->item(i);
        // Matches anywhere in the display name and ignores case, so "GLI" keeps "English". The
        // code is not searched.
        item->setHidden(!item->text().contains(searchText, Qt::CaseInsensitive));
    }
}

void LanguageListWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_title->setText(listTitle(m_type));
    FramelessWindow<QWidget>::changeEvent(event);
}

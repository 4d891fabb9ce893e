/*
 * Shows recognised text and its translation in one small floating dialog that is shared through
 * instance(). The constructor sets up only the window and its timers; the widgets come from
 * buildContent, so methods that fill them call ensureContent first. A task normally puts its
 * source text in through one of the setShow methods, then showTranslation reveals the target area
 * and the language selector. Choosing another language emits the source text with the new code,
 * and the answer comes back through the same methods. onFinishTask starts the countdown that hides
 * the dialog, and showing new source text stops it.
 */
#include "dispatch/tradialogue.h"
#include "base/options.h"

#include "dispatch/waveformwidget.h"
#include "widgets/anim/cwidgetae.h"
#include "widgets/el/button.h"
#include "widgets/el/input.h"
#include "widgets/el/messagebox.h"
#include "widgets/gradientseparator.h"
#include "widgets/lang/languagetable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char kMicFrames[] = ":/resources/icons/mic_icon/";
const char kOcrIcon[] = ":/resources/images/capture/title.png";
const char kTranslateIcon[] = ":/resources/images/capture/transfer.png";

const char kTextStyle[] =
    "QTextEdit { font-size: 14px; color: #606266; }"
    "QScrollBar::vertical { background: transparent; width: 10px; border: 0px; }"
    "QScrollBar::handle:vertical { background: #A3A3A3; width: 10px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: none; border: none; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; border: none; }";

// The static lives in a function so that it is constructed on first use; instance and
// releaseDialog work on the same pointer.
QSharedPointer<TraDialogue>& holder()
{
    static QSharedPointer<TraDialogue> dialog;
    return dialog;
}

// Widgets must go before the application object does; a holder still alive
// after that (a static) lets go here.
void releaseDialog()
{
    holder().reset();
}

// Fits the picture into 30 by 30 without distorting it: 60 by 30 becomes 30 by 15.
QPixmap iconPixmap(const char* path)
{
    return QPixmap(QString::fromLatin1(path)).scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// Builds the dialog on the first call and registers its release for the end of the application
// object. The release drops only the holder's reference, so a caller that keeps its own copy of
// the pointer past that time keeps the dialog alive too.
QSharedPointer<TraDialogue> TraDialogue::instance()
{
    QSharedPointer<TraDialogue>& dialog = holder();
    if (!dialog) {
        dialog.reset(new TraDialogue());
        qAddPostRoutine(releaseDialog);
        TraDialogue* d = dialog.data();
        // The dialog is the connection's context, so the lambda cannot run after the dialog is
        // deleted.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, d, [d] { d->hide(); });
    }
    return dialog;
}

TraDialogue::TraDialogue() : DeferredContent(true, nullptr, true)
{
    // A frameless tool window that stays on top, is shown without
    // activation and never takes the keyboard focus, but still takes mouse
    // input (a tool-tip window would be skipped by input on some systems).
    makeFloatingToolWindow();
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("border-radius: 4px;background-color: #fff;"));
    setContentsMargins(14, 14, 14, 14);
    // Fixed before the move further down, which needs the final size to find the corner.
    setFixedSize(400, 300);

    // Both timers are made here and not in buildContent, so their delays can be set before any
    // content exists.
    m_autoHideTimer = new QTimer(this);
    m_autoHideTimer->setObjectName(QStringLiteral("autoHideTimer"));
    m_autoHideTimer->setSingleShot(true);
    m_autoHideTimer->setInterval(3000);
    connect(m_autoHideTimer, &QTimer::timeout, this, &QWidget::hide);

    m_copiedCaptionTimer = new QTimer(this);
    m_copiedCaptionTimer->setSingleShot(true);
    m_copiedCaptionTimer->setInterval(1000);
    // The button is built later than this connection, but the timer is started only by a click on
    // that button, so it exists by the time this runs.
    connect(m_copiedCaptionTimer, &QTimer::timeout, this, [this] { m_copyButton->setText(tr("复制")); });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(cornerPosition(screen->availableGeometry(), size()));
    startContent(ContentBuild::OnFirstShow);
}

TraDialogue::~TraDialogue() = default;

// On an available area at 0,0 of 1920 by 1040, a 400 by 300 dialog goes to 1520,0. The sum of x
// and width is used because QRect::right() is one less for historical reasons. An area that does
// not begin at 0 is handled by adding its own x and y.
QPoint TraDialogue::cornerPosition(const QRect& available, const QSize& size)
{
    return QPoint(available.x() + available.width() - size.width(), available.y());
}

// If the countdown is already running, QTimer begins it again with the new delay.
void TraDialogue::setAutoHideDelay(int ms)
{
    m_autoHideTimer->setInterval(ms);
}

int TraDialogue::autoHideDelay() const
{
    return m_autoHideTimer->interval();
}

void TraDialogue::setCopiedCaptionDelay(int ms)
{
    m_copiedCaptionTimer->setInterval(ms);
}

void TraDialogue::buildContent()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("container"));
    el::addFrameShadow(container);
    outer->addWidget(container);
    setTitleBarWidgets({container});

    auto* column = new QVBoxLayout(container);

    // Header: what is going on, on the left; the close button on the right.
    m_micAnimation = new CWidgetAE(QString::fromLatin1(kMicFrames));
    m_micAnimation->setObjectName(QStringLiteral("micAnimation"));
    m_micAnimation->setFrameSize(QSize(30, 30));
    // The animation runs only from startMicAnimation to stopMicAnimation.
    m_micAnimation->stop();

    m_iconLabel = new QLabel;
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setFixedSize(30, 30);
    m_iconLabel->setPixmap(iconPixmap(kOcrIcon));

    m_titleLabel = new QLabel(tr("语音翻译"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("font-size: 18px"));

    m_waveform = new WaveformWidget;
    m_waveform->setObjectName(QStringLiteral("waveform"));
    m_waveform->setMinimumSize(100, 30);

    m_playbackButton = new QPushButton(tr("Playback"));
    m_playbackButton->setObjectName(QStringLiteral("playbackButton"));
    connect(m_playbackButton, &QPushButton::clicked, this, &TraDialogue::playbackRequested);

    m_closeButton = new QPushButton;
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setIcon(el::closeGlyphIcon());
    m_closeButton->setIconSize(QSize(30, 30));
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; border: 1px }"));
    // A close only hides: the dialog lives until exit.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto* header = new QHBoxLayout;
    auto* left = new QHBoxLayout;
    left->addWidget(m_micAnimation);
    left->addWidget(m_iconLabel);
    left->addWidget(m_titleLabel);
    left->addWidget(m_waveform);
    left->addWidget(m_playbackButton);
    auto* right = new QHBoxLayout;
    right->addWidget(m_closeButton);
    header->addLayout(left);
    header->setAlignment(left, Qt::AlignLeft);
    header->addLayout(right);
    header->setAlignment(right, Qt::AlignRight);
    column->addLayout(header);

    column->addLayout(new QHBoxLayout);

    m_sourceText = new QTextEdit;
    m_sourceText->setAcceptRichText(false);
    m_sourceText->setPlainText(tr("正在识别语音"));
    m_sourceText->setObjectName(QStringLiteral("sourceText"));
    m_sourceText->setStyleSheet(QString::fromLatin1(kTextStyle));
    m_sourceText->setReadOnly(true);
    column->addWidget(m_sourceText);

    // The separator and the translation share this frame, so hiding it removes both at once.
    mTargetWidget = new QFrame;
    mTargetWidget->setObjectName(QStringLiteral("mTargetWidget"));
    mTargetWidget->setContentsMargins(0, 0, 0, 0);
    auto* targetLayout = new QVBoxLayout(mTargetWidget);
    targetLayout->setContentsMargins(0, 0, 0, 0);
    auto* separator = new GradientSeparator(false);
    separator->setFixedHeight(1);
    targetLayout->addWidget(separator);
    m_targetText = new QTextEdit;
    m_targetText->setAcceptRichText(false);
    m_targetText->setObjectName(QStringLiteral("targetText"));
    m_targetText->setStyleSheet(QString::fromLatin1(kTextStyle));
    m_targetText->setReadOnly(true);
    targetLayout->addWidget(m_targetText);
    column->addWidget(mTargetWidget);

    m_copyButton = new el::Button(tr("复制"));
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_copyButton->setMinimumWidth(50);
    connect(m_copyButton, &QPushButton::clicked, this, &TraDialogue::copyShownText);

    mTargetLangSelect = new el::Select;
    mTargetLangSelect->setObjectName(QStringLiteral("mTargetLangSelect"));
    mTargetLangSelect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // currentIndexChanged is overloaded in Qt 5, so the int version has to be named.
    connect(mTargetLangSelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TraDialogue::onComboBoxIndexChanged);

    auto* bottom = new QHBoxLayout;
    bottom->setAlignment(Qt::AlignLeft);
    bottom->addWidget(m_copyButton);
    bottom->addWidget(mTargetLangSelect);
    column->addLayout(bottom);

    // The target area starts hidden until there is a translation. The selector's hidden state also
    // tells copyShownText which text to take.
    mTargetWidget->hide();
    mTargetLangSelect->hide();
    m_waveform->hide();
    m_playbackButton->hide();
}

void TraDialogue::stopAutoHide()
{
    if (m_autoHideTimer->isActive())
        m_autoHideTimer->stop();
}

// The new position itself is not needed: showInCorner asks the window for it and only has to know
// that the user chose the place.
void TraDialogue::onMoved(const QPoint&)
{
    m_userMoved = true;
}

// Shows the dialog without activating it. Until the user has moved it, it
// goes to the top-right corner of the primary screen's available area (a
// panel or a changed screen layout since the last show is respected); a
// dialog the user moved stays where it is unless that place is on no screen
// any more.
void TraDialogue::showInCorner()
{
    bool onScreen = false;
    // The centre decides, so a dialog partly over the edge still counts as on screen. On a single
    // screen 1920 wide, a dialog moved to x 1800 has its centre near 1999 and goes back to the
    // corner.
    const QPoint centre = frameGeometry().center();
    for (QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || s->availableGeometry().contains(centre);
    if (!m_userMoved || !onScreen) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(cornerPosition(screen->availableGeometry(), size()));
        // The user's place is given up here, so later shows use the corner again until the next
        // move.
        m_userMoved = false;
    }
    show();
}

// Begins a voice task: the microphone takes the icon's place and the previous translation is
// hidden. The animation is only made visible here; startMicAnimation sets it going.
void TraDialogue::showRecognizing(const QString& title)
{
    ensureContent();
    qDebug() << "TraDialogue::showRecognizing";
    m_titleLabel->setText(title);
    m_iconLabel->hide();
    m_micAnimation->show();
    m_sourceText->setPlainText(tr("正在识别语音"));
    mTargetWidget->hide();
    mTargetLangSelect->hide();
    // A countdown left from the task before would otherwise hide the dialog in the middle of this
    // one.
    stopAutoHide();
    showInCorner();
}

void TraDialogue::startMicAnimation()
{
    // May be called before the content is built; it then does nothing and does not force the
    // build.
    if (m_micAnimation)
        m_micAnimation->start();
}

void TraDialogue::stopMicAnimation()
{
    if (m_micAnimation)
        m_micAnimation->stop();
}

void TraDialogue::setShowText(const QString& text)
{
    ensureContent();
    qDebug() << "TraDialogue::setShowText";
    // Refilled for each text, so the selector follows the language currently stored in the
    // options. It is not made visible here; that happens when the translation arrives.
    fillLanguageCombo(VOICE_TRANSLATION);
    m_sourceText->setPlainText(text);
    stopAutoHide();
    showInCorner();
    qDebug() << "setShowText success： length" << text.length();
}

void TraDialogue::setShowTargetText(const QString& text)
{
    showTranslation("setShowTargetText", text);
}

// Handles both screenshot scenes: SCREENSHOT_TRANSLATION gets the translation title and a filled
// selector, and any other scene is titled as plain text recognition.
void TraDialogue::setShowOcrText(const QString& text, SENCE_TYPE scene)
{
    ensureContent();
    qDebug() << "TraDialogue::setShowOcrText scene" << int(scene);
    if (scene == SCREENSHOT_TRANSLATION) {
        m_titleLabel->setText(tr("图片识别-文字翻译"));
        // Filled now although the selector is hidden below, because showTranslation reveals it
        // without filling it.
        fillLanguageCombo(SCREENSHOT_TRANSLATION);
    } else {
        m_titleLabel->setText(tr("图片识别-文字识别"));
    }
    m_iconLabel->setPixmap(iconPixmap(kOcrIcon));
    m_iconLabel->show();
    m_micAnimation->hide();
    m_sourceText->setPlainText(text);
    mTargetWidget->hide();
    mTargetLangSelect->hide();
    stopAutoHide();
    showInCorner();
    qDebug() << "setShowOcrText success： length" << text.length();
}

void TraDialogue::setShowTargetOcrText(const QString& text)
{
    showTranslation("setShowTargetOcrText", text);
}

void TraDialogue::setShowWordText(const QString& text)
{
    ensureContent();
    qDebug() << "TraDialogue::setShowWordText";
    m_titleLabel->setText(tr("划词识别-文字翻译"));
    m_iconLabel->setPixmap(iconPixmap(kTranslateIcon));
    m_iconLabel->show();
    m_micAnimation->hide();
    fillLanguageCombo(WORD_TRANSLATION);
    m_sourceText->setPlainText(text);
    // The translation of the text selected before is not this one's.
    clearTranslation();
    stopAutoHide();
    showInCorner();
    qDebug() << "setShowWordText success： length" << text.length();
}

void TraDialogue::setShowWordTargetText(const QString& text)
{
    showTranslation("setShowWordTargetText", text);
}

// Unlike showTranslation, this leaves the language selector as it is. It neither shows the dialog
// nor touches the countdown.
void TraDialogue::setShowTargetSearchResult(const QString& text)
{
    ensureContent();
    qDebug() << "TraDialogue::setShowTargetSearchResult";
    m_targetText->setPlainText(text);
    if (mTargetWidget)
        mTargetWidget->show();
    else
        qWarning() << "mTargetWidget is null!";
    qDebug() << "setShowTargetSearchResult success： length" << text.length();
}

// Hides the selector together with the text, so that copying goes back to the source text.
void TraDialogue::clearTranslation()
{
    ensureContent();
    m_targetText->clear();
    mTargetWidget->hide();
    mTargetLangSelect->hide();
}

// Common end of the translation setters; operation only labels the log lines. It does not call
// show, so a dialog the user closed while the translation was under way stays closed.
void TraDialogue::showTranslation(const char* operation, const QString& text)
{
    ensureContent();
    qDebug().nospace() << "TraDialogue::" << operation;
    m_targetText->setPlainText(text);
    showTargetArea();
    qDebug().nospace() << operation << " success： length " << text.length();
}

void TraDialogue::showTargetArea()
{
    if (mTargetWidget)
        mTargetWidget->show();
    else
        qWarning() << "mTargetWidget is null!";
    if (mTargetLangSelect)
        mTargetLangSelect->show();
    else
        qWarning() << "mTargetLangSelect is null!";
}

void TraDialogue::onFinishTask(SENCE_TYPE scene)
{
    qDebug() << "TraDialogue::onFinishTask scene" << int(scene);
    switch (scene) {
    case VOICE_INPUT:
    case VOICE_SEARCH:
    case AI_ASSISTANT:
        // Starting a running timer begins it anew, so the delay counts from the last finished
        // task.
        m_autoHideTimer->start();
        break;
    default:
        // Translations and screenshots stay until the user closes them.
        break;
    }
}

void TraDialogue::retranslate()
{
    // Content built later is built in the language then in force.
    if (!hasContent())
        return;
    // m_scene holds the scene of the last fill, so the names are reloaded from the same table in
    // the new language.
    fillLanguageCombo(m_scene);
    m_copyButton->setText(tr("复制"));
    m_playbackButton->setText(tr("Playback"));
}

// Loads the language table of the scene and selects the stored target language; scenes other than
// the two tested use the voice translation table and option. Row 0 of the table is not offered,
// but m_codes keeps it, so an entry's index is one less than its code's index.
void TraDialogue::fillLanguageCombo(int scene)
{
    m_scene = scene;
    int type = VT;
    QString key = QString::fromLatin1(OptionKey::translateLang);
    if (scene == SCREENSHOT_TRANSLATION) {
        type = OT;
        key = QString::fromLatin1(OptionKey::ocrTargetLang);
    } else if (scene == WORD_TRANSLATION) {
        type = WT;
        key = QString::fromLatin1(OptionKey::screenTranLang);
    }
    const LanguageTable table = loadLanguageTable(type);
    m_codes = languageTableColumn(table, kLanguageCodeColumn);
    const int nameColumn = languageDisplayColumn(Options::get(OptionKey::sysLang));

    // Clearing, adding and selecting would each emit currentIndexChanged and so request a
    // translation nobody asked for.
    const bool blocked = mTargetLangSelect->blockSignals(true);
    mTargetLangSelect->clear();
    for (int i = 1; i < table.size(); ++i)
        mTargetLangSelect->addItem(table.at(i).value(nameColumn));
    const int p = m_codes.indexOf(Options::get(key));
    // A code found at 2 selects entry 1. A code that is not found (-1), or found at row 0, leaves
    // nothing selected.
    mTargetLangSelect->setCurrentIndex(p >= 1 ? p - 1 : -1);
    // Restores the earlier state instead of unblocking outright, in case the signals were already
    // blocked on entry.
    mTargetLangSelect->blockSignals(blocked);
}

void TraDialogue::onComboBoxIndexChanged(int index)
{
    // sender() is null in a direct call, so only a signal from a combo box gets past this line.
    if (!qobject_cast<QComboBox*>(sender()))
        return;
    // The index is -1 when nothing is selected. With three codes, entries 0 and 1 are valid; index
    // 2 would need a fourth code.
    if (index < 0 || index + 1 >= m_codes.size())
        return;
    const QString code = m_codes.at(index + 1);
    qDebug() << "Selected Key:" << code;
    // The choice is not stored here; the next fill again selects whatever the options hold.
    emit onComboBoxLangChanged(m_sourceText->toPlainText(), code);
}

void TraDialogue::copyShownText()
{
    // isHidden reports the selector's own explicit state. isVisible would also be false whenever
    // the dialog itself is not shown, and would then pick the wrong text.
    const QString text = mTargetLangSelect->isHidden() ? m_sourceText->toPlainText() : m_targetText->toPlainText();
    QApplication::clipboard()->setText(text);
    qDebug() << "TraDialogue copied, length" << text.length();
    m_copyButton->setText(tr("已复制"));
    // Another click within the second restarts the timer, so the caption stays for a full second
    // after the last one.
    m_copiedCaptionTimer->start();
}

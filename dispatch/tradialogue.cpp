#include "dispatch/tradialogue.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QSharedPointer<TraDialogue>& holder()
{
    static QSharedPointer<TraDialogue> dialog;
    return dialog;
}
// A widget must go before the application object does.
void releaseDialog()
{
    holder().reset();
}
} // namespace

QSharedPointer<TraDialogue> TraDialogue::instance()
{
    QSharedPointer<TraDialogue>& dialog = holder();
    if (!dialog) {
        dialog.reset(new TraDialogue());
        qAddPostRoutine(releaseDialog);
        if (QCoreApplication::instance()) {
            TraDialogue* d = dialog.data();
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, d, [d] { d->hide(); });
        }
    }
    return dialog;
}

TraDialogue::TraDialogue()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(400, 300);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(tr("语音翻译"), this);
    m_title->setObjectName(QStringLiteral("title"));
    m_source = new QTextEdit(this);
    m_source->setObjectName(QStringLiteral("source"));
    m_source->setReadOnly(true);
    m_source->setText(tr("正在识别语音"));
    m_target = new QTextEdit(this);
    m_target->setObjectName(QStringLiteral("target"));
    m_target->setReadOnly(true);
    m_target->hide();
    layout->addWidget(m_title);
    layout->addWidget(m_source);
    layout->addWidget(m_target);
}

void TraDialogue::showSource(const QString& title, const QString& text)
{
    if (!title.isNull())
        m_title->setText(title);
    m_source->setText(text);
    show();
}

void TraDialogue::showTarget(const QString& text)
{
    m_target->setText(text);
    m_target->show();
}

void TraDialogue::showRecognizing(const QString& title)
{
    qDebug() << "TraDialogue::showRecognizing";
    m_target->hide();
    showSource(title, tr("正在识别语音"));
}

void TraDialogue::startMicAnimation()
{
    m_micRunning = true;
}

void TraDialogue::stopMicAnimation()
{
    m_micRunning = false;
}

void TraDialogue::setShowText(const QString& text)
{
    qDebug() << "TraDialogue::setShowText length:" << text.size();
    showSource(QString(), text);
}

void TraDialogue::setShowTargetText(const QString& text)
{
    showTarget(text);
}

void TraDialogue::setShowOcrText(const QString& text, int scene)
{
    m_target->hide();
    showSource(scene == 5 ? tr("图片识别-文字翻译") : tr("图片识别-文字识别"), text);
}

void TraDialogue::setShowTargetOcrText(const QString& text)
{
    showTarget(text);
}

void TraDialogue::setShowWordText(const QString& text)
{
    showSource(tr("划词识别-文字翻译"), text);
}

void TraDialogue::setShowWordTargetText(const QString& text)
{
    showTarget(text);
}

void TraDialogue::setShowTargetSearchResult(const QString& text)
{
    showTarget(text);
}

void TraDialogue::onFinishTask(int scene)
{
    // Voice input, voice search and the assistant need no second look.
    if (scene == 0 || scene == 2 || scene == 3)
        QTimer::singleShot(3000, this, &QWidget::hide);
}

void TraDialogue::retranslate()
{
}

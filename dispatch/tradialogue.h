#pragma once
#include <QSharedPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTextEdit;

// The small floating window that shows what the mouse functions are doing:
// the recognising state, recognised text, translations, screenshot text and
// the outcome of a voice instruction. One per process, created on first use.
// It never takes the keyboard focus.
class TraDialogue : public QWidget
{
    Q_OBJECT
public:
    static QSharedPointer<TraDialogue> instance();

    void showRecognizing(const QString& title);
    void startMicAnimation();
    void stopMicAnimation();
    void setShowText(const QString& text);
    void setShowTargetText(const QString& text);
    void setShowOcrText(const QString& text, int scene);
    void setShowTargetOcrText(const QString& text);
    void setShowWordText(const QString& text);
    void setShowWordTargetText(const QString& text);
    void setShowTargetSearchResult(const QString& text);
    void onFinishTask(int scene);
    void retranslate();

signals:
    void onComboBoxLangChanged(QString sourceText, QString targetLang);

private:
    TraDialogue();
    void showSource(const QString& title, const QString& text);
    void showTarget(const QString& text);

    QLabel* m_title = nullptr;
    QTextEdit* m_source = nullptr;
    QTextEdit* m_target = nullptr;
    bool m_micRunning = false;
};

#pragma once
#include "dispatch/sencetype.h"
#include "widgets/deferredcontent.h"
#include "widgets/framelesswindow.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CWidgetAE;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class WaveformWidget;
namespace el {
class Button;
class Select;
} // namespace el

// The small floating window in the top-right corner of the screen that shows
// what the mouse functions are doing: the recognising state with a
// microphone animation, the recognised text, a translation with a choice of
// the target language, a screenshot's text and its translation, selected
// text and its translation, and the outcome of a voice instruction.
//
// It never takes the keyboard focus from the application the user types
// into: it is shown without activation and refuses focus, yet takes mouse
// input (copy, close, the language choice). One per process. Its content
// is built with the first display operation (or first show): the dialog is
// made with the dispatcher at start-up, long before anything is shown.
class TraDialogue : public DeferredContent<FramelessWindow<QWidget>>
{
    Q_OBJECT
public:
    // The dialog, created on the first call.
    static QSharedPointer<TraDialogue> instance();
    ~TraDialogue() override;

    // Where the dialog sits on a screen whose available area is `available`:
    // its top-right corner.
    static QPoint cornerPosition(const QRect& available, const QSize& size);

    // Time from a finished voice input, voice search or assistant task to
    // hiding (3000 ms), and from a copy to the copy button's caption coming
    // back (1000 ms).
    void setAutoHideDelay(int ms);
    int autoHideDelay() const;
    void setCopiedCaptionDelay(int ms);

    // The hidden live waveform, null until the content is built; it follows
    // the mouse's decoded audio by itself from then on.
    WaveformWidget* waveform() const { return m_waveform; }

public slots:
    void showRecognizing(const QString& title);
    void startMicAnimation();
    void stopMicAnimation();
    void setShowText(const QString& text);
    void setShowTargetText(const QString& text);
    void setShowOcrText(const QString& text, SENCE_TYPE scene = SCREENSHOT_OCR);
    void setShowTargetOcrText(const QString& text);
    void setShowWordText(const QString& text);
    void setShowWordTargetText(const QString& text);
    void setShowTargetSearchResult(const QString& text);
    // Takes the translation shown away (with the language choice): it
    // belongs to another text than the one shown now.
    void clearTranslation();
    void onFinishTask(SENCE_TYPE scene = SCREENSHOT_OCR);
    void retranslate();

signals:
    // The user chose another target language: translate the source text
    // into `targetLang` (a code of the shown language table).
    void onComboBoxLangChanged(QString sourceText, QString targetLang);
    // The (hidden) playback button was clicked: play the last recording.
    void playbackRequested();

protected:
    void onMoved(const QPoint& pos) override;

private slots:
    void onComboBoxIndexChanged(int index);

protected:
    void buildContent() override;

private:
    TraDialogue();
    void fillLanguageCombo(int scene);
    // The translation of the shown text, with the language choice.
    void showTranslation(const char* operation, const QString& text);
    void showTargetArea();
    void stopAutoHide();
    void showInCorner();
    void copyShownText();

    QLabel* m_titleLabel = nullptr;
    QLabel* m_iconLabel = nullptr;
    CWidgetAE* m_micAnimation = nullptr;
    QTextEdit* m_sourceText = nullptr;
    QTextEdit* m_targetText = nullptr;
    QFrame* mTargetWidget = nullptr;
    el::Select* mTargetLangSelect = nullptr;
    QStringList m_codes;
    int m_scene = VOICE_INPUT;
    el::Button* m_copyButton = nullptr;
    QTimer* m_autoHideTimer = nullptr;
    QTimer* m_copiedCaptionTimer = nullptr;
    WaveformWidget* m_waveform = nullptr;
    QPushButton* m_playbackButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    // Set once the user has dragged the dialog somewhere; until then every
    // show places it in the corner of the primary screen.
    bool m_userMoved = false;
};

#pragma once
// The diagnostics page of the main window. Its navigation entry is hidden,
// but its constructor does real work: it connects the mouse's key signals to
// the dispatcher through the key dispatch, and the dispatcher's speech-text
// signals to the result dialog. The rest of the page is a panel of
// diagnostics buttons and labels.
#include "device/linkstate.h"
#include "widgets/dialogs/dialogkit.h"

#include <QPointer>
#include <QSharedPointer>
#include <QString>

class FunControlCenter;
class KeyDispatch;
class LogWidget;
class MouseDevice;
class PlayPcmAudio;
class QLabel;
class QPushButton;
class QTextEdit;
class TraDialogue;
class DictationRecogniser;

class Debug : public StackedWidgetBase
{
    Q_OBJECT
public:
    // mouse: the device from the factory (may be null: keys then only show
    // the hint). The dispatcher and the result dialog are the process's.
    explicit Debug(MouseDevice* mouse, QWidget* parent = nullptr);
    ~Debug() override;

    // The page through which the result dialog starts the playback.
    static Debug* current();

    KeyDispatch* keyDispatch() const { return m_keys; }
    tipsDlg* hint() const { return m_hint; }
    QLabel* keyLabel() const { return m_keyLabel; }
    QLabel* infoLabel() const { return m_infoLabel; }
    QPushButton* connectButton() const { return m_connectButton; }

signals:
    void receiveMouseInfo(QString sn, QString ver);

public slots:
    void logSwitch(bool checked);
    void playback();
    void updateMouseInfo();
    void updateConnectState(LinkState state);

protected:
    bool event(QEvent* event) override;

private:
    void wireKeys();
    void buildPanel();
    void showHint();
    void startDiagnosticsDictation();
    void stopDiagnosticsDictation();

    QPointer<MouseDevice> mouse;
    FunControlCenter* dispatcher = nullptr;
    QSharedPointer<TraDialogue> resultDialog;
    DictationRecogniser* diagnosticsDictation = nullptr;   // created on first use
    KeyDispatch* m_keys = nullptr;
    tipsDlg* m_hint = nullptr;
    LogWidget* m_logWindow = nullptr;
    PlayPcmAudio* m_player = nullptr;

    QLabel* m_keyLabel = nullptr;
    QLabel* m_infoLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QTextEdit* m_recognised = nullptr;
    QPushButton* m_connectButton = nullptr;
};

#pragma once
#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include <functional>

class QScreen;

// The capture launcher: a hidden main window that opens one ScreenView per
// screen and relays the views' hand-offs to whoever owns it.
class CaMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Scenes of a hand-off, as the dispatcher numbers them.
    static constexpr int kSceneOcr = 4;
    static constexpr int kSceneTranslation = 5;

    explicit CaMainWindow(QWidget* parent = nullptr);
    ~CaMainWindow() override;

    // Opens the capture on every screen; does nothing while one is open.
    void startCapture();
    bool isCapturing() const;
    // The file a hand-off writes (PNG), in a folder the user can write.
    static QString ocrImagePath();
    // The consumer of a hand-off has read the picture: it is removed.
    void releaseOcrImage();

    // Grabs one screen; Qt's screen grab unless replaced.
    using ScreenGrabber = std::function<QPixmap(QScreen*)>;
    void setScreenGrabber(ScreenGrabber grabber) { m_grab = std::move(grabber); }

signals:
    // A view's request: 1 = translate the capture, 2 = recognise its text.
    void onSignalsTransferButtonClicked(int value);
    // The same request for its consumer: scene 4 (text recognition) or 5
    // (recognition and translation) and the picture's path.
    void ocrImageReady(int scene, const QString& imagePath);
    // The first view opened (true) or the last view closed (false).
    void captureActiveChanged(bool active);

private:
    void relay(int value);
    void onViewDestroyed();

    ScreenGrabber m_grab;
    bool m_active = false;
};

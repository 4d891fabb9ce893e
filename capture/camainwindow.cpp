/*
 * Runs screen captures: grabs the screens, covers each with a ScreenView and passes the views'
 * requests on as signals. Whether a capture is running is read from ScreenView's list of open
 * views, while m_active remembers that the start was announced, so that the end is announced once.
 * releaseOcrImage() deletes the picture file of a hand-off.
 */
#include "capture/camainwindow.h"

#include "capture/captureconfig.h"
#include "capture/screenview.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace {

// Window 0 stands for the whole screen, and a width and height of -1 reach to its right and bottom
// edges.
QPixmap grabScreen(QScreen* screen)
{
    return screen->grabWindow(0, 0, 0, -1, -1);
}

} // namespace

CaMainWindow::CaMainWindow(QWidget* parent) : QMainWindow(parent), m_grab(grabScreen)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CaMainWindow"));
    resize(800, 600);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(central);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menubar"));
    menu->setGeometry(QRect(0, 0, 800, 20));
    setMenuBar(menu);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusbar"));
    setStatusBar(status);
    setWindowTitle(QCoreApplication::translate("CaMainWindow", "MainWindow"));
    // The configuration is read once, before any capture.
    captureConfig();
}

CaMainWindow::~CaMainWindow() = default;

QString CaMainWindow::ocrImagePath()
{
    return captureHandOffPath();
}

bool CaMainWindow::isCapturing() const
{
    return !ScreenView::openViews().isEmpty();
}

void CaMainWindow::startCapture()
{
    if (isCapturing())
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        // Grabbed before this screen's view exists, so the view is not in its own picture.
        const QPixmap image = m_grab(screen);
        auto* view = new ScreenView(screen);
        // A direct connection runs relay() inside the view's emit, before the view goes on.
        connect(view, &ScreenView::onSignalsTransferButtonClicked, this, &CaMainWindow::relay, Qt::DirectConnection);
        connect(view, &QObject::destroyed, this, &CaMainWindow::onViewDestroyed);
        view->setFullImage(image);
        view->setGeometry(screen->geometry());
        view->showFullScreen();
        view->raise();
        view->activateWindow();
    }
    qInfo() << "capture started on" << screens.size() << "screens";
    // Set before the signal, so that a slot closing the views still leads to
    // captureActiveChanged(false).
    m_active = true;
    emit captureActiveChanged(true);
}

void CaMainWindow::relay(int value)
{
    qInfo() << "Received callback with value:" << value;
    qDebug() << "翻译点击111";
    emit onSignalsTransferButtonClicked(value);
    // Value 2 becomes scene 4; every other value becomes scene 5.
    emit ocrImageReady(value == 2 ? kSceneOcr : kSceneTranslation, ocrImagePath());
}

void CaMainWindow::onViewDestroyed()
{
    // destroyed() comes after ScreenView's destructor took the view off
    // the list.
    if (m_active && !isCapturing()) {
        m_active = false;
        emit captureActiveChanged(false);
    }
}

void CaMainWindow::releaseOcrImage()
{
    const QString path = ocrImagePath();
    // A file that is already gone is no failure and logs nothing.
    if (QFile::exists(path) && !QFile::remove(path))
        qWarning() << "capture picture could not be removed";
}

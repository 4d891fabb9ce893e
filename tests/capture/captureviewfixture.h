/*
 * Puts a ScreenView with a known two-colour picture on the primary screen and drives it with
 * made-up mouse and key events, so tests need no real pointer. Mouse gestures end in send, which
 * delivers at once: the view's state can be checked as soon as a call returns.
 */
#pragma once
#include "capture/screenview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

// A capture view over the primary screen showing a known picture (blue on
// the left half, yellow on the right), in a temporary program directory.
struct CaptureViewFixture
{
    CaptureViewFixture()
    {
        qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
        QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen->geometry().size();
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // Only the right half is repainted: at a width of 1280, columns 640 to 1279 turn yellow.
        for (int y = 0; y < size.height(); ++y)
            for (int x = size.width() / 2; x < size.width(); ++x)
                picture.setPixelColor(x, y, Qt::yellow);
        view = new ScreenView(screen);
        view->setFullImage(QPixmap::fromImage(picture));
        view->setGeometry(screen->geometry());
        view->show();
    }
    // The QPointer turns null if the view has already been deleted, and deleting null does
    // nothing.
    ~CaptureViewFixture() { delete view.data(); }

    // pos is in view coordinates. held is the button state after the event, so a press includes
    // its own button and a release does not.
    void send(QEvent::Type type, const QPointF& pos, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, pos, view->mapToGlobal(pos.toPoint()), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    void press(const QPointF& p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonPress, p, b, b); }
    void release(const QPointF& p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonRelease, p, b, {}); }
    void hover(const QPointF& p) { send(QEvent::MouseMove, p, Qt::NoButton, {}); }
    void drag(const QPointF& from, const QPointF& to)
    {
        press(from);
        // A move is caused by no button but carries the held one; without it the view would see
        // plain hovering.
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        release(to);
    }
    // A finished selection from (100, 100) to (300, 200).
    void select()
    {
        drag(QPointF(100, 100), QPointF(300, 200));
        QCOMPARE(view->state(), ScreenView::Done);
    }
    void key(Qt::Key k) { QTest::keyClick(view, k); }

    QTemporaryDir home;
    QPointer<ScreenView> view;
};

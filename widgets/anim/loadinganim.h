#pragma once
#include <QWidget>

class QPropertyAnimation;

// A busy indicator driven by the property `angle`, animated from 0 to 360
// every 2000 ms, forever, once started; it holds (paused) while the widget
// is hidden and goes on when it shows.
class LoadingAnimBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double angle READ angle WRITE setAngle)
public:
    explicit LoadingAnimBase(QWidget* parent = nullptr);

    double angle() const { return m_angle; }
    void setAngle(double angle);
    QPropertyAnimation* animation() const { return m_animation; }

public slots:
    // Stops a running or paused animation, otherwise starts it.
    virtual void exec();
    virtual void start();
    virtual void stop();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPropertyAnimation* m_animation = nullptr;
    double m_angle = 0;
};

// Expanding rings around a device icon.
class RippleWave : public LoadingAnimBase
{
    Q_OBJECT
public:
    explicit RippleWave(QWidget* parent = nullptr);

    // Opacity of ring i (0 to 5) at an angle; 0 when it is not drawn.
    static double ringOpacity(int ring, double angle);
    static int ringRadius(int ring);

protected:
    void paintEvent(QPaintEvent* event) override;
};

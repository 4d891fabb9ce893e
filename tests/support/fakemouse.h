#pragma once
// A mouse for the dispatcher's and the key handling's tests: each answer
// comes from its function (as for no mouse when empty), and each call is
// reported to `called` as "setWavChunking 1", "startRecord" or "stopRecord".
#include "dispatch/mouseaccess.h"

#include <QString>

#include <functional>
#include <memory>

class FakeMouse : public MouseAccess
{
public:
    std::function<QString()> model;
    std::function<int()> kind;
    std::function<int()> link;
    std::function<AudioSource*()> audio;
    std::function<void(const QString&)> called;

    QString productModel() const override { return model ? model() : QString(); }
    int connectionKind() const override { return kind ? kind() : 0; }
    int linkModel() const override { return link ? link() : 0; }
    AudioSource* audioSource() const override { return audio ? audio() : nullptr; }
    void setWavChunking(bool on) override { call(QStringLiteral("setWavChunking %1").arg(on)); }
    void startRecord() override { call(QStringLiteral("startRecord")); }
    void stopRecord() override { call(QStringLiteral("stopRecord")); }

private:
    void call(const QString& what) const
    {
        if (called)
            called(what);
    }
};

#pragma once
// Test helper: the states a spy on MouseDevice::onConnectState recorded.
#include "device/linkstate.h"

#include <QList>
#include <QSignalSpy>

inline QList<int> linkStates(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).value<LinkState>();
    return out;
}

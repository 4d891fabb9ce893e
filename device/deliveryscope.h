#pragma once
#include <QObject>
#include <QPointer>

#include <functional>

// Marks reports handed over together (the receiver's reports of one
// delivery). Work that can be done once for all of them, such as pushing
// the capture files' bytes to the system, waits for the end of the
// outermost scope open on the thread; without an open scope it is done at
// once. Either way it is done before the thread goes back to its event loop.
class DeliveryScope
{
public:
    DeliveryScope();
    ~DeliveryScope();
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

    // Runs work at the end of the scope, once per owner however often it is
    // asked for; not when owner is gone by then.
    static void atEnd(QObject* owner, std::function<void()> work);
};

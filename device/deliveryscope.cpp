/*
 * Counts the open scopes of each thread and queues work until the outermost scope's destructor
 * runs it in the order asked for.
 */
#include "device/deliveryscope.h"

#include <utility>
#include <vector>

namespace {

struct Pending
{
    QPointer<QObject> owner;
    std::function<void()> work;
};

thread_local int t_depth = 0;
thread_local std::vector<Pending> t_pending;

} // namespace

DeliveryScope::DeliveryScope()
{
    ++t_depth;
}

DeliveryScope::~DeliveryScope()
{
    if (--t_depth > 0)
        return;
    // Work may open scopes or ask for more work of its own.
    while (!t_pending.empty()) {
        // Swapped out first: the depth is already 0, so a scope opened by work drains t_pending
        // itself, which would upset this loop.
        std::vector<Pending> due;
        due.swap(t_pending);
        for (Pending& p : due)
            if (p.owner)
                p.work();
    }
}

void DeliveryScope::atEnd(QObject* owner, std::function<void()> work)
{
    if (t_depth == 0) {
        work();
        return;
    }
    // The first work queued for an owner is kept; later requests are dropped.
    for (const Pending& p : t_pending)
        if (p.owner == owner)
            return;
    t_pending.push_back({owner, std::move(work)});
}

/*
 * Runs credential fetches one at a time on the global thread pool and brings each outcome back to
 * the keeper's own thread. fetch() and the retry timer both go through start(); the finished
 * watcher leads to onTransfer(), which hands the transfer to the accept function, updates the
 * retry state, answers the waiting callers and then emits finished. A failure arms the single-shot
 * timer again with a delay that depends on the number of failures since the last success.
 */
#include "dispatch/credentialkeeper.h"

#include "cloud/servicefailure.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

namespace {
CredentialKeeper::Schedule& defaultSchedule()
{
    static CredentialKeeper::Schedule schedule;
    return schedule;
}
} // namespace

void CredentialKeeper::setDefaultSchedule(const Schedule& schedule)
{
    defaultSchedule() = schedule;
}

// Attempts count from 1, so attempt 1 reads index 0. With the default schedule attempt 3 gives
// 60000 ms and attempt 4, past the three entries, gives 300000; an attempt below 1 also gets
// thenEveryMs.
int CredentialKeeper::retryDelay(const Schedule& schedule, int attempt)
{
    if (attempt >= 1 && attempt <= schedule.firstMs.size())
        return schedule.firstMs.at(attempt - 1);
    return schedule.thenEveryMs;
}

CredentialKeeper::CredentialKeeper(Accept accept, QObject* parent)
    : QObject(parent)
    , m_accept(std::move(accept))
    , m_transfer(&CredentialFetch::transfer)
    , m_schedule(defaultSchedule())
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        qInfo() << "credential fetch: retry" << m_attempt;
        start();
    });
}

CredentialKeeper::~CredentialKeeper()
{
    // A transfer still on its way ends on its own (bounded); nobody hears it.
    if (m_watcher)
        m_watcher->disconnect(this);
}

bool CredentialKeeper::canFetch() const
{
    return CredentialFetch::isConfigured();
}

bool CredentialKeeper::fetch(Done done)
{
    if (!canFetch())
        return false;
    if (done)
        m_waiting.push_back(std::move(done));
    start();
    return true;
}

void CredentialKeeper::start()
{
    // A fetch that starts now takes the place of the pending retry.
    m_retry.stop();
    if (m_watcher)
        return;
    m_watcher = new QFutureWatcher<CredentialFetch::Transfer>(this);
    QFutureWatcher<CredentialFetch::Transfer>* watcher = m_watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const CredentialFetch::Transfer transfer = watcher->result();
        watcher->deleteLater();
        // Cleared before onTransfer(), so that a done callback which calls fetch() starts a new
        // fetch instead of waiting for this one.
        m_watcher = nullptr;
        onTransfer(transfer);
    });
    // Copies, so that the worker never touches the keeper, which may be destroyed while the
    // transfer runs.
    const Transfer transfer = m_transfer;
    const HttpLimits limits = m_limits;
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [transfer, limits] { return transfer(limits); }));
}

void CredentialKeeper::onTransfer(const CredentialFetch::Transfer& transfer)
{
    const CredentialFetch::Result result = m_accept(transfer);
    fetched(result);
    const bool ok = result == CredentialFetch::Result::Updated;
    QString failure;
    if (!ok) {
        // What the user is told of a maker's service that did not give the
        // credentials: it cannot be reached, did not answer in time, or
        // answered with something else than credentials.
        servicefailure::Kind kind = servicefailure::Kind::ServiceError;
        if (!transfer.configured || !transfer.outcome.transferred())
            kind = servicefailure::ofTransfer(transfer.outcome);
        failure = servicefailure::report("credential fetch", kind, QStringLiteral("result %1").arg(int(result)));
    }
    std::vector<Done> waiting;
    // Swapped out first: a callback that calls fetch() adds to the emptied m_waiting, not to the
    // list being walked here.
    waiting.swap(m_waiting);
    for (const Done& done : waiting)
        done(failure);
    emit finished(ok);
}

void CredentialKeeper::fetched(CredentialFetch::Result result)
{
    if (result == CredentialFetch::Result::Updated) {
        if (m_attempt > 0)
            qInfo() << "credential fetch: the credentials arrived after" << m_attempt << "failed fetches";
        m_attempt = 0;
        m_retry.stop();
        return;
    }
    // Nothing to fetch from: no retries either.
    if (result == CredentialFetch::Result::NotConfigured)
        return;
    ++m_attempt;
    const int delay = retryDelay(m_schedule, m_attempt);
    qInfo() << "credential fetch: next try in" << delay << "ms";
    m_retry.start(delay);
}

#pragma once
#include "dispatch/credentialfetch.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

template <typename T>
class QFutureWatcher;

// Gets the cloud credentials again after a fetch failed (the program started
// before the network was up, the maker's service was away): in the
// background at growing intervals until a fetch succeeds, and at once, off
// the GUI thread, when a function needs credentials that are missing. A
// fetch that comes back puts the credentials into the record and the
// clients (through accept, on the GUI thread) before anyone waiting hears
// of it.
class CredentialKeeper : public QObject
{
    Q_OBJECT
public:
    // Called once a fetch is over: failure is empty when the credentials
    // arrived, else the sentence the user reads.
    using Done = std::function<void(const QString& failure)>;
    // Puts a transfer's credentials into the record and the clients.
    using Accept = std::function<CredentialFetch::Result(const CredentialFetch::Transfer&)>;
    // The exchange with the admin server (on a worker thread).
    using Transfer = std::function<CredentialFetch::Transfer(const HttpLimits&)>;

    // Retries after a failed fetch: 5 s, 15 s, 60 s, then every 5 minutes.
    struct Schedule
    {
        QList<int> firstMs{5000, 15000, 60000};
        int thenEveryMs = 300000;
    };
    // The delay before retry number `attempt` (1, 2, ...).
    static int retryDelay(const Schedule& schedule, int attempt);

    explicit CredentialKeeper(Accept accept, QObject* parent = nullptr);
    ~CredentialKeeper() override;

    void setSchedule(const Schedule& schedule) { m_schedule = schedule; }
    // The schedule of the keepers made after the call (tests shorten it).
    static void setDefaultSchedule(const Schedule& schedule);
    void setLimits(const HttpLimits& limits) { m_limits = limits; }
    // The exchange to use instead of CredentialFetch::transfer (tests).
    void setTransfer(Transfer transfer) { m_transfer = std::move(transfer); }

    // Credentials can be fetched at all (service.ini names the service).
    bool canFetch() const;
    // Fetches now, off the GUI thread (one fetch at a time: a caller while
    // one is on its way waits for that one); done follows through the event
    // loop, never inside the call. False, and no fetch, when credentials
    // cannot be fetched at all.
    bool fetch(Done done);
    // The outcome of a fetch made elsewhere (at the start, the refresh
    // button): a failure starts the retries, a success ends them.
    void fetched(CredentialFetch::Result result);

    bool isFetching() const { return m_watcher != nullptr; }
    bool retryScheduled() const { return m_retry.isActive(); }
    int attempts() const { return m_attempt; }

signals:
    // A fetch made here is over.
    void finished(bool ok);

private:
    void start();
    void onTransfer(const CredentialFetch::Transfer& transfer);

    Accept m_accept;
    Transfer m_transfer;
    Schedule m_schedule;
    HttpLimits m_limits = CredentialFetch::kOnDemandLimits;
    QTimer m_retry;
    int m_attempt = 0; // failed fetches since the last success
    QFutureWatcher<CredentialFetch::Transfer>* m_watcher = nullptr;
    std::vector<Done> m_waiting;
};

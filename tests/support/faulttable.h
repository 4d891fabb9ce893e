#pragma once
// The common steps of a fault table: a service is tried with each fault of
// a table, the action against it shows one error within a bound, nothing
// follows the error, and the next action, with the service well again,
// succeeds. The checks give false and say why in the log; the times
// measured are printed with the row's name.
//
//   addFaultRows<T>(column, droppedMidReply, stalls, garbage, closesEarly, healthy)
//       adds the columns `column` (T: the fault as the fake plays it) and
//       "trusted" (bool), and the five rows every service is tried with;
//       the last is the service without a fault behind a certificate the
//       test CA did not sign (trusted false). Rows of the service's own may
//       follow.
//   shownWithin(clock, shown, waitMs) waits up to waitMs for shown() and
//       checks that it came within kShownWithinMs of clock's start.
//   within(what, elapsedMs, boundMs) prints "<row> <what> after N ms" and
//       checks elapsedMs against boundMs.
//   nothingFollows(ms) gives a second error or a late result time to come.
//
// A row:
//   QElapsedTimer clock;
//   clock.start();
//   fcc.onCaptureResult(2);
//   QVERIFY(faulttable::shownWithin(clock, [&] { return shown.count() > 0; }, 15000));
//   faulttable::nothingFollows();
//   QCOMPARE(shown.count(), 1);
#include <QDebug>
#include <QElapsedTimer>
#include <QtTest>

#include <functional>

namespace faulttable {

// The error must be on screen by then; generous so that a loaded machine
// does not fail the test.
constexpr qint64 kShownWithinMs = 15000;
// How long a row watches for anything after the error.
constexpr int kNothingFollowsMs = 1000;

template <typename Fault>
void addFaultRows(const char* column, const Fault& droppedMidReply, const Fault& stalls, const Fault& garbage,
                  const Fault& closesEarly, const Fault& healthy)
{
    QTest::addColumn<Fault>(column);
    QTest::addColumn<bool>("trusted");   // false: the server's certificate is not signed by the test CA
    QTest::newRow("connection dropped mid-reply") << droppedMidReply << true;
    QTest::newRow("stalls") << stalls << true;
    QTest::newRow("answers garbage") << garbage << true;
    QTest::newRow("closes without answering") << closesEarly << true;
    QTest::newRow("untrusted certificate") << healthy << false;
}

inline bool within(const char* what, qint64 elapsedMs, qint64 boundMs)
{
    qInfo().noquote() << QTest::currentDataTag() << what << "after" << elapsedMs << "ms";
    if (elapsedMs <= boundMs)
        return true;
    qWarning().noquote() << QTest::currentDataTag() << what << "later than" << boundMs << "ms";
    return false;
}

inline bool shownWithin(const QElapsedTimer& clock, const std::function<bool()>& shown, int waitMs)
{
    if (!QTest::qWaitFor(shown, waitMs)) {
        qWarning().noquote() << QTest::currentDataTag() << "no error shown within" << waitMs << "ms";
        return false;
    }
    return within("error shown", clock.elapsed(), kShownWithinMs);
}

inline void nothingFollows(int ms = kNothingFollowsMs)
{
    QTest::qWait(ms);
}

} // namespace faulttable

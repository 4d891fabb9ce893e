#pragma once
// Shared by the fault tables of the cloud recognisers driven through the
// dispatcher: peers that fail in ways a fake service cannot (a port with
// nothing listening, a peer that takes the connection and never says a
// word), the rows of a streaming recogniser's table, and a watch over the
// voice holds that checks a failing one ends with exactly one error shown in
// the result dialog, within a bound, and nothing after, and a well one with
// one final text.
#include "cloud/asrresulttype.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/speechrecogniser.h"
#include "tests/fakes/stalledpeers.h"
#include "tests/support/faulttable.h"
#include "tests/support/voicefixture.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <QtTest>

namespace cloudfaults {

using faulttable::kShownWithinMs;

// The faults of a streaming recogniser's service, for a table's "fault"
// column.
enum class StreamingFault {
    DropMidReply,       // after a running text
    Stall,              // after a running text: the last reply never comes
    StallConnect,       // the connect itself is never answered
    StallHandshake,     // the connection is taken and never answered (TLS)
    StallUpgrade,       // TLS completes, the WebSocket upgrade is never answered
    Garbage,            // every reply unreadable
    CloseWithoutAnswer, // after a running text: closed instead of the last reply
    ServiceError,       // after a running text: the service's error reply
    Untrusted,          // the certificate is not signed by the test CA
    NothingListening
};

// The rows of the table: "fault" (StreamingFault) and "typed" (partial
// where the running text came before the failure and stays typed).
inline void addStreamingFaultRows(const QString& partial)
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("typed");
    using F = StreamingFault;
    QTest::newRow("connection dropped mid-reply") << int(F::DropMidReply) << partial;
    QTest::newRow("stalls after the audio") << int(F::Stall) << partial;
    QTest::newRow("connect never answered") << int(F::StallConnect) << QString();
    QTest::newRow("stalls before the handshake") << int(F::StallHandshake) << QString();
    QTest::newRow("upgrade never answered") << int(F::StallUpgrade) << QString();
    QTest::newRow("answers garbage") << int(F::Garbage) << QString();
    QTest::newRow("closes without answering") << int(F::CloseWithoutAnswer) << partial;
    QTest::newRow("service error reply") << int(F::ServiceError) << partial;
    QTest::newRow("untrusted certificate") << int(F::Untrusted) << QString();
    QTest::newRow("nothing listening") << int(F::NothingListening) << QString();
}

inline bool endsUtterance(QZASRResultType type)
{
    return type == QZASRResultType::Finish || type == QZASRResultType::Error
        || type == QZASRResultType::ShowTextEmpty;
}

// What one voice hold gives: the recogniser's results, what the result
// dialog is shown and the tasks ended.
class VoiceWatch
{
public:
    VoiceWatch(FunControlCenter& fcc, SpeechRecogniser* recogniser) : finished(&fcc, &FunControlCenter::finishTask)
    {
        QObject::connect(recogniser, &SpeechRecogniser::result, &m_context,
                         [this](bool, const QString& text, QZASRResultType kind) { results.append({kind, text}); });
        QObject::connect(&fcc, &FunControlCenter::speechWindowText, &m_context,
                         [this](const QString& text) { shown << text; });
    }

    int count(QZASRResultType kind) const
    {
        int n = 0;
        for (const auto& r : results)
            n += r.first == kind ? 1 : 0;
        return n;
    }
    int ends() const
    {
        int n = 0;
        for (const auto& r : results)
            n += endsUtterance(r.first) ? 1 : 0;
        return n;
    }
    // Results and dialog texts seen so far; later ones are checked from here.
    void mark()
    {
        m_results = results.size();
        m_shown = shown.size();
        m_finished = finished.count();
    }

    // Waits for the end of the hold that started at clock: it must be one
    // Error within kShownWithinMs, its text shown in the result dialog, and
    // nothing may follow for quietMs. The error does not end the task (the
    // dialog keeps it until the user closes it or speaks again). Returns the
    // error's text; the test has failed when it is empty.
    QString expectOneError(const QElapsedTimer& clock, int quietMs = 1000)
    {
        const auto endsSinceMark = [this] {
            int n = 0;
            for (int i = m_results; i < results.size(); ++i)
                n += endsUtterance(results.at(i).first) ? 1 : 0;
            return n;
        };
        if (!QTest::qWaitFor([&] { return endsSinceMark() > 0; }, kShownWithinMs + 5000)) {
            QTest::qFail("no last result", __FILE__, __LINE__);
            return QString();
        }
        const qint64 elapsed = clock.elapsed();
        const auto last = results.value(results.size() - 1);
        qInfo().noquote() << QTest::currentDataTag() << "error:" << last.second;
        const bool inTime = faulttable::within("error shown", elapsed, kShownWithinMs);
        faulttable::nothingFollows(quietMs);
        const bool one = endsSinceMark() == 1 && results.last() == last;
        const bool error = last.first == QZASRResultType::Error && !last.second.isEmpty();
        const bool shownLast = shown.size() > m_shown && shown.last() == last.second;
        const bool unended = finished.count() == m_finished;
        if (!QTest::qVerify(inTime, "shown within the bound", "", __FILE__, __LINE__)
            || !QTest::qVerify(one, "one last result", "", __FILE__, __LINE__)
            || !QTest::qVerify(error, "the last result is an error with a text", "", __FILE__, __LINE__)
            || !QTest::qVerify(shownLast, "the error is the dialog's last text", "", __FILE__, __LINE__)
            || !QTest::qVerify(unended, "the error ends no task", "", __FILE__, __LINE__))
            return QString();
        return last.second;
    }

    // Holds the voice key for ms of speech and expects one error
    // (expectOneError, timed from the press).
    QString failingHold(voicefixture::Services& services, FunControlCenter& fcc, int ms)
    {
        mark();
        QElapsedTimer clock;
        clock.start();
        services.speak(fcc, ms);
        return expectOneError(clock, 1500);
    }

    // Holds the voice key for ms of speech with the service well: the hold
    // ends its task with one Finish and no error. False (the test has
    // failed) otherwise.
    bool wellHold(voicefixture::Services& services, FunControlCenter& fcc, int ms)
    {
        mark();
        const int ended = finished.count();
        const int errors = count(QZASRResultType::Error);
        services.speak(fcc, ms);
        const bool done = QTest::qWaitFor([&] { return finished.count() > ended; }, 10000);
        QTest::qWait(200);
        int finishes = 0;
        for (int i = m_results; i < results.size(); ++i)
            finishes += results.at(i).first == QZASRResultType::Finish ? 1 : 0;
        return QTest::qVerify(done, "the hold ends its task", "", __FILE__, __LINE__)
            && QTest::qVerify(finished.count() == ended + 1, "one task ended", "", __FILE__, __LINE__)
            && QTest::qVerify(finishes == 1, "one Finish", "", __FILE__, __LINE__)
            && QTest::qVerify(count(QZASRResultType::Error) == errors, "no error", "", __FILE__, __LINE__);
    }

    QList<QPair<QZASRResultType, QString>> results;
    QStringList shown;
    QSignalSpy finished;

private:
    QObject m_context;
    int m_results = 0;
    int m_shown = 0;
    int m_finished = 0;
};

} // namespace cloudfaults

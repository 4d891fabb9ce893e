/*
 * Gives each text put on the clipboard a number and follows it, under m_mutex, from put through
 * pasted to the moment it is read. The served text reports each request with its number, and
 * served then wakes the threads in waitFetched and queues the fetched signal for whenFetched. A
 * wait that runs out sets m_skipWaits, which turns later waits off until a pasted text is read
 * again.
 */
#include "dispatch/pasteboard.h"

#include "platform/win32/win32.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

// The text of one put(), on the CLIPBOARD or PRIMARY: tells the board
// whenever someone asks for it (on X11, an application that pastes; the
// selection's TARGETS are not the text).
class ServedText : public QMimeData
{
public:
    ServedText(PasteBoard* board, quint64 put) : m_board(board), m_put(put) {}

protected:
    QVariant retrieveData(const QString& mimeType, QVariant::Type type) const override
    {
        const QVariant data = QMimeData::retrieveData(mimeType, type);
        if (m_board)
            m_board->served(m_put);
        return data;
    }

private:
    // The clipboard owns this object and may keep it longer than the board lives.
    QPointer<PasteBoard> m_board;
    quint64 m_put;
};

PasteBoard* PasteBoard::instance()
{
    // Any thread may come first. The board has no parent, which moveToThread requires, and is
    // never deleted.
    static PasteBoard* board = [] {
        auto* b = new PasteBoard();
        // Its timers and signals belong to the GUI thread.
        if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
            b->moveToThread(QCoreApplication::instance()->thread());
        return b;
    }();
    return board;
}

PasteBoard::PasteBoard(QObject* parent)
    : QObject(parent)
{
}

void PasteBoard::put(const QString& text)
{
    quint64 put = 0;
    {
        QMutexLocker lock(&m_mutex);
        put = ++m_put;
    }
    m_text = text;
    auto* data = new ServedText(this, put);
    data->setText(text);
    // setMimeData takes ownership of data; without a GUI application there is no clipboard, so it
    // is deleted here.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    else
        delete data;
}

PasteKey PasteBoard::preparePaste()
{
    const PasteKey key = pasteKeyForForegroundWindow();
    quint64 put = 0;
    {
        QMutexLocker lock(&m_mutex);
        put = m_put;
        // Kept with the key so that pasted can tell whether the key was decided for the current
        // text.
        m_keyPut = put;
        m_key = key;
    }
    if (key == PasteKey::ShiftInsert && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Has the number of the clipboard's copy, so a read of either one ends the wait.
        auto* data = new ServedText(this, put);
        data->setText(m_text);
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Selection);
        // Our own text is no selection of the user's: the selected text
        // offered for translation must not take it for one.
        win32::forgetSelection();
    }
    return key;
}

PasteKey PasteBoard::pasted()
{
    QMutexLocker lock(&m_mutex);
    m_pasted = m_put;
    // With m_keyPut 4 and m_put 5 the key belongs to an older text, and Ctrl+V is returned.
    return m_keyPut == m_put ? m_key : PasteKey::ControlV;
}

void PasteBoard::served(quint64 put)
{
    {
        QMutexLocker lock(&m_mutex);
        // With m_pasted 5 and m_read 4, only a request for put 5 counts. A request for put 4 is
        // too old, one for put 6 came before its keys were sent, and a second one for 5 finds
        // m_read already at 5.
        if (put != m_pasted || m_read >= put)
            return;
        m_read = put;
        if (m_skipWaits)
            qInfo() << "paste: a pasted text was read again; the next ones wait for it";
        m_skipWaits = false;
    }
    m_condition.wakeAll();
    // Not from inside the clipboard's request: the next text put on the
    // clipboard would delete the one being served.
    QMetaObject::invokeMethod(this, &PasteBoard::fetched, Qt::QueuedConnection);
}

bool PasteBoard::isWaiting() const
{
    QMutexLocker lock(&m_mutex);
    return waitingLocked();
}

// The GUI thread serves the clipboard's requests, so blocking it here would hold up the very read
// that is waited for.
bool PasteBoard::waitFetched(int ms, const std::function<bool()>& keepWaiting)
{
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer deadline(ms);
    while (waitingLocked()) {
        if (deadline.hasExpired()) {
            m_skipWaits = true;
            qInfo() << "paste: the text pasted last was not read within" << ms
                    << "ms; the next ones do not wait until one is";
            return false;
        }
        // Called with m_mutex held, so it must not call back into the board. Giving up here leaves
        // m_skipWaits as it is, unlike a timeout.
        if (keepWaiting && !keepWaiting())
            return false;
        // Sleeps at most 20 ms at a time, so that keepWaiting is asked again even when nothing is
        // read.
        m_condition.wait(&m_mutex, QDeadlineTimer(qMin<qint64>(20, deadline.remainingTime())));
    }
    return true;
}

void PasteBoard::whenFetched(int ms, QObject* context, std::function<void()> then)
{
    if (!isWaiting()) {
        then();
        return;
    }
    // The signal and the timer both call finish, and whichever comes first sets done, so then runs
    // once. The connection is shared because the lambda is made before it exists.
    auto done = std::make_shared<bool>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto finish = [this, done, connection, then, ms](bool read) {
        if (*done)
            return;
        *done = true;
        QObject::disconnect(*connection);
        if (!read) {
            // The lock ends with this block: then may call put, which takes the same mutex.
            QMutexLocker lock(&m_mutex);
            // The text may have been read while its queued fetched signal is still on the way;
            // that is no timeout.
            if (waitingLocked()) {
                m_skipWaits = true;
                qInfo() << "paste: the text pasted last was not read within" << ms
                        << "ms; the next ones do not wait until one is";
            }
        }
        then();
    };
    *connection = connect(this, &PasteBoard::fetched, context, [finish] { finish(true); });
    QTimer::singleShot(ms, context, [finish] { finish(false); });
}

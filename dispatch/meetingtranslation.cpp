/*
 * Transcripts wait in a queue and pass one at a time through split, a translator client made for
 * that transcript, and join. A set m_client marks a transcript as under way: translate starts work
 * only while it is null, and endCurrent clears it before startNext takes the next one. Pieces are
 * asked for strictly in turn, so the number of translations received is also the index of the
 * piece to ask for next.
 */
#include "dispatch/meetingtranslation.h"

#include "cloud/microsofttranslator.h"
#include "cloud/streamingsession.h"
#include "cloud/xunfeitranslator.h"

#include <QDebug>

#include <functional>

namespace {

// A full stop at the very end of the text does not count. In split this makes no difference, since
// there the text goes on past the piece and the character after i exists.
bool isSentenceEnd(const QString& text, int i)
{
    static const QString ends = QStringLiteral("。！？；!?;");
    if (ends.contains(text.at(i)))
        return true;
    // A full stop ends a sentence only before white space ("3.5" does not).
    return text.at(i) == QLatin1Char('.') && i + 1 < text.size() && text.at(i + 1).isSpace();
}

} // namespace

MeetingTranslation::MeetingTranslation(QObject* parent) : QObject(parent) {}

// Its translator, a child, goes with it: requests still out stay unanswered.
MeetingTranslation::~MeetingTranslation() = default;

int MeetingTranslation::limit(Service service)
{
    return service == Service::IFlytek ? XunFeiTranslator::kMaxTextChars : MicrosoftTranslator::kMaxTextChars;
}

QStringList MeetingTranslation::split(const QString& text, int limit)
{
    QStringList pieces;
    // With a limit of 1, a surrogate pair would have its cut moved back to pos, giving an empty
    // piece and a loop that never advances.
    if (limit < 2)
        limit = 2;
    int pos = 0;
    while (text.size() - pos > limit) {
        const int end = pos + limit;
        // Where to cut: after the last line end, sentence end or space of
        // the piece's second half; else at the limit.
        const auto lastAfter = [&](const std::function<bool(int)>& at) {
            // With pos 0 and limit 10, i runs from 9 down to 5, so a cut falls between 6 and 10.
            // An early line end is passed over rather than making a tiny piece. The result is the
            // position after the match, so the matched character stays with its piece.
            for (int i = end - 1; i >= pos + limit / 2; --i)
                if (at(i))
                    return i + 1;
            return -1;
        };
        int cut = lastAfter([&](int i) { return text.at(i) == QLatin1Char('\n'); });
        if (cut < 0)
            cut = lastAfter([&](int i) { return isSentenceEnd(text, i); });
        if (cut < 0)
            cut = lastAfter([&](int i) { return text.at(i).isSpace(); });
        if (cut < 0)
            cut = end;
        if (text.at(cut - 1).isHighSurrogate())
            --cut; // a character is never split
        pieces << text.mid(pos, cut - pos);
        pos = cut;
    }
    // Each cut leaves something over, so this is false only for an empty text, which gives an
    // empty list.
    if (pos < text.size())
        pieces << text.mid(pos);
    return pieces;
}

// Pieces "A\n" and "B" translated as "a" and "b" give "a\nb": the line end is put back before
// joinedTail looks at how the text so far ends. An empty translation adds no line end.
QString MeetingTranslation::join(const QStringList& pieces, const QStringList& translations)
{
    QString out;
    for (int i = 0; i < translations.size(); ++i) {
        const QString& t = translations.at(i);
        // A piece cut after a line end keeps it; others join as recognised
        // sentences do.
        if (i > 0 && pieces.value(i - 1).endsWith(QLatin1Char('\n')) && !out.isEmpty() && !t.isEmpty()
            && !out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
        out += streaming::joinedTail(out, t);
    }
    return out;
}

void MeetingTranslation::translate(const Request& request)
{
    m_waiting.enqueue(request);
    // While a client is set nothing is started here: onPiece or onError calls startNext when the
    // running transcript ends.
    if (!m_client)
        startNext();
}

void MeetingTranslation::startNext()
{
    // Only empty transcripts go round again; the first one with pieces sets m_client and ends the
    // loop. The condition is tested anew after finished is emitted, because a slot may call
    // translate and so start a transcript itself.
    while (!m_client && !m_waiting.isEmpty()) {
        m_current = m_waiting.dequeue();
        m_pieces = split(m_current.text, limit(m_current.service));
        m_translated.clear();
        if (m_pieces.isEmpty()) {
            emit finished(QString());
            continue;
        }
        qInfo() << "meeting translation: text length" << m_current.text.size() << "in" << m_pieces.size()
                << "pieces";
        // Each transcript gets a new client, since its service and credentials may differ from
        // those of the one before.
        if (m_current.service == Service::IFlytek) {
            auto* client = new XunFeiTranslator(m_current.appId, m_current.apiKey, m_current.apiSecret, this);
            connect(client, &XunFeiTranslator::translationFinished, this, &MeetingTranslation::onPiece);
            connect(client, &XunFeiTranslator::errorOccurred, this, &MeetingTranslation::onError);
            m_client = client;
        } else {
            auto* client = new MicrosoftTranslator(QString(), m_current.apiKey, QString(), this);
            connect(client, &MicrosoftTranslator::translationFinished, this, &MeetingTranslation::onPiece);
            connect(client, &MicrosoftTranslator::errorOccurred, this, &MeetingTranslation::onError);
            m_client = client;
        }
        askPiece();
    }
}

void MeetingTranslation::askPiece()
{
    // With two translations in, this is the piece at index 2, the third.
    const QString& piece = m_pieces.at(m_translated.size());
    if (auto* xf = qobject_cast<XunFeiTranslator*>(m_client))
        xf->translate(piece, QStringLiteral("auto"), m_current.target);
    else if (auto* ms = qobject_cast<MicrosoftTranslator*>(m_client))
        ms->translate(piece, QStringLiteral("auto"), m_current.target);
}

void MeetingTranslation::onPiece(const QString& translation)
{
    m_translated << translation;
    if (m_translated.size() < m_pieces.size()) {
        askPiece();
        return;
    }
    // Joined before endCurrent, which clears both lists.
    const QString whole = join(m_pieces, m_translated);
    qInfo() << "meeting translation done, length" << whole.size();
    // The transcript is closed before the signal goes out, so a slot that calls translate finds no
    // client and starts the next transcript. The startNext below then does nothing.
    endCurrent();
    emit finished(whole);
    startNext();
}

// One failed piece fails its whole transcript: the pieces already translated are dropped, and the
// queue goes on with the next.
void MeetingTranslation::onError(const QString& reason)
{
    // The body of an error may echo the text: only its size is logged.
    qWarning() << "meeting translation failed at piece" << m_translated.size() + 1 << "of" << m_pieces.size()
               << "reason length" << reason.size();
    endCurrent();
    emit failed(reason);
    startNext();
}

void MeetingTranslation::endCurrent()
{
    if (!m_client)
        return;
    // Disconnected first, so that a late answer of this client is not counted as a piece of the
    // next transcript. The deletion is deferred because this can run inside a signal of that
    // client.
    m_client->disconnect(this);
    m_client->deleteLater();
    m_client = nullptr;
    m_pieces.clear();
    m_translated.clear();
}

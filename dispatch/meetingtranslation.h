#pragma once
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>

// Translates meeting transcripts. A transcript longer than the service takes
// in one request goes in pieces within its limit, one after another, and
// the translations are joined in order. Transcripts are translated one at a
// time, in the order asked, and each ends with exactly one finished or
// failed. The requests go through translator clients of its own, so their
// answers never mix with those of the other translations.
class MeetingTranslation : public QObject
{
    Q_OBJECT
public:
    enum class Service { IFlytek, Azure };
    struct Request
    {
        QString text;
        QString target;
        Service service = Service::IFlytek;
        // The service's credentials (Azure: the key only).
        QString appId, apiKey, apiSecret;
    };

    explicit MeetingTranslation(QObject* parent = nullptr);
    ~MeetingTranslation() override;

    // Queues a transcript; an empty one is answered with an empty translation.
    void translate(const Request& request);
    // Transcripts asked for and not answered yet.
    int pending() const { return m_waiting.size() + (m_client ? 1 : 0); }

    // The most characters the service takes in one request.
    static int limit(Service service);
    // The text in pieces of at most limit characters (UTF-16 units, never
    // splitting a character), together the whole text in order. A piece
    // ends after a line end where it can, else after the end of a sentence,
    // else after a space, else at the limit.
    static QStringList split(const QString& text, int limit);
    // The translations of the pieces as one text: a piece that ended a line
    // keeps its line end; pieces are joined with a space unless a side
    // already has white space or ends in a Chinese or Japanese character.
    static QString join(const QStringList& pieces, const QStringList& translations);

signals:
    void finished(QString translation);
    void failed(QString reason);

private:
    void startNext();
    void askPiece();
    void onPiece(const QString& translation);
    void onError(const QString& reason);
    void endCurrent();

    QQueue<Request> m_waiting;
    Request m_current;
    QStringList m_pieces;
    QStringList m_translated;
    QObject* m_client = nullptr; // the current transcript's translator
};

#pragma once
#include <QMetaType>
#include <QString>

// A query sent by a page. The program fills in the response and hands the
// query back to QCefView::responseQCefQuery, which answers it once.
class QCefQuery
{
public:
    QCefQuery() = default;
    QCefQuery(qint64 id, const QString& request) : m_id(id), m_request(request) {}

    qint64 id() const { return m_id; }
    QString request() const { return m_request; }

    void setResponseResult(bool success, const QString& response, int error = 0)
    {
        m_success = success;
        m_response = response;
        m_error = error;
    }
    bool result() const { return m_success; }
    QString response() const { return m_response; }
    int error() const { return m_error; }

private:
    qint64 m_id = 0;
    QString m_request;
    bool m_success = false;
    QString m_response;
    int m_error = 0;
};

Q_DECLARE_METATYPE(QCefQuery)

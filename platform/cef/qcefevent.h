#pragma once
#include <QString>
#include <QVariantList>

// A named event with an argument list, sent from the program to pages. A
// page's listener is called with the arguments as its parameters.
class QCefEvent
{
public:
    QCefEvent() = default;
    explicit QCefEvent(const QString& name, const QVariantList& arguments = {})
        : m_name(name), m_arguments(arguments) {}

    void setEventName(const QString& name) { m_name = name; }
    QString eventName() const { return m_name; }
    void setArguments(const QVariantList& arguments) { m_arguments = arguments; }
    QVariantList arguments() const { return m_arguments; }

private:
    QString m_name;
    QVariantList m_arguments;
};

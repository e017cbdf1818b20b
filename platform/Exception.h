#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The base of every error that carries the exact message the user is shown.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

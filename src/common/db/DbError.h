#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by the database (connection refused, SQL error, ...). The message is the
// database's own text, trimmed, as the user sees it.
class DbError : public std::runtime_error
{
  public:
    explicit DbError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

#pragma once

#include <QString>
#include <stdexcept>

namespace mw {

// A failure that carries the text shown to the user; the storage errors
// (CodecError, LoadError, SaveError) are kinds of it.
class MessageError : public std::runtime_error {
  public:
    explicit MessageError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

  private:
    QString m_message;
};

}  // namespace mw

#pragma once

#include <QString>
#include <stdexcept>

namespace mw {

// Damage in a field line that the codec raises instead of answering "not ok":
// a hexadecimal line with a foreign character, or an AACS block whose sizes do
// not add up. Loaders treat it as a load failure of the whole file.
class CodecError : public std::runtime_error {
  public:
    explicit CodecError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

  private:
    QString m_message;
};

}  // namespace mw

#pragma once

#include "storage/MessageError.h"

namespace mw {

// Damage in a field line that the codec raises instead of answering "not ok":
// a hexadecimal line with a foreign character, or an AACS block whose sizes do
// not add up. Loaders treat it as a load failure of the whole file.
class CodecError : public MessageError {
  public:
    using MessageError::MessageError;
};

}  // namespace mw

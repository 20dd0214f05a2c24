#pragma once

#include <QString>

namespace mw {

// The record of one user: sign-in password (empty: not protected) and data
// folder (ending with the separator).
struct TUserDataRec {
    QString c_Pass;
    QString c_Output;
};

}  // namespace mw

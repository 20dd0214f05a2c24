/*
 * Converts the list's column widths between column order and the settings fields, whose numbering
 * differs: the URL column, third in the list, is stored in ColumnWidth_PW5.
 */
#include "passwords/PasswordColumns.h"

#include "core/Settings.h"

namespace mw::PasswordColumns {

Widths FromSettings(const Settings& s) {
    return {s.ColumnWidth_PW1, s.ColumnWidth_PW2, s.ColumnWidth_PW5, s.ColumnWidth_PW3,
            s.ColumnWidth_PW4};
}

void ToSettings(Settings& s, const Widths& w) {
    s.ColumnWidth_PW1 = w[Title];
    s.ColumnWidth_PW2 = w[Description];
    s.ColumnWidth_PW5 = w[Url];
    s.ColumnWidth_PW3 = w[User];
    s.ColumnWidth_PW4 = w[Password];
}

}  // namespace mw::PasswordColumns

#pragma once

#include <array>

namespace mw {

struct Settings;

// The five columns of the password list: title, description, URL, user name,
// password. The settings keep their widths as ColumnWidth_PW1 (title), _PW2
// (description), _PW5 (URL), _PW3 (user name) and _PW4 (password): the URL
// column, added last, has the fifth number.
namespace PasswordColumns {
enum Column { Title = 0, Description = 1, Url = 2, User = 3, Password = 4 };
inline constexpr int kCount = 5;
using Widths = std::array<int, kCount>;

// The widths the list starts with (the description fills the rest; this is
// its width without a settings value). The password column is hidden.
inline constexpr Widths kInitial = {150, 150, 201, 100, 0};
// The width a hidden user-name or password column gets when shown again.
inline constexpr int kShownWidth = 100;

// Widths by column from the settings, and back.
Widths FromSettings(const Settings& settings);
void ToSettings(Settings& settings, const Widths& widths);
}  // namespace PasswordColumns

}  // namespace mw

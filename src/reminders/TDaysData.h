#pragma once

#include <array>

namespace mw {

// The day selection of a variable reminder: weekdays (Monday first) and the
// days 1 to 31 of a month.
struct TDaysData {
    std::array<bool, 7> c_Days{true, true, true, true, true, true, true};
    std::array<bool, 31> m_Days{};

    bool operator==(const TDaysData&) const = default;
};

}  // namespace mw

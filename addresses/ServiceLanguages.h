#pragma once

namespace lanque {

// The languages the panes and presence questions ask the services for: the
// window speaks Chinese whatever the system's locale.
inline constexpr char ServiceLanguages[] = "zh-CN,zh;q=0.9";

} // namespace lanque

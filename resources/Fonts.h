#pragma once

#include <QFont>

namespace lanque::fonts {

// "宋体" and "黑体" where they are installed; otherwise an installed Chinese
// face of the same kind (serif for 宋体, sans for 黑体), so every text renders.
QFont song(int points);
QFont hei(int points);

} // namespace lanque::fonts

#pragma once

#include <QWebEngineScript>

namespace lanque::engine {

// The engine shows a lone image centred on a dark background of its own; with
// this script it is drawn at the top left on the page's background, like a
// picture on the window. Applied as the image document is built, so nothing
// else is ever drawn.
QWebEngineScript imageOnTheWindow();

} // namespace lanque::engine

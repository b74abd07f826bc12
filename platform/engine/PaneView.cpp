#include "platform/engine/PaneView.h"

#include <QAccessibleWidget>

namespace lanque::engine {

namespace {

class PaneViewAccessible final : public QAccessibleWidget {
public:
    explicit PaneViewAccessible(QWidget *view)
        : QAccessibleWidget(view, QAccessible::Client) {}
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

// Asked for the view's own class before the engine's factory is asked for
// the class it derives from.
QAccessibleInterface *paneViewAccessible(const QString &key, QObject *object) {
    if (key == QLatin1String(PaneView::staticMetaObject.className()))
        return new PaneViewAccessible(static_cast<PaneView *>(object));
    return nullptr;
}

} // namespace

PaneView::PaneView() {
    QAccessible::installFactory(&paneViewAccessible);
}

} // namespace lanque::engine

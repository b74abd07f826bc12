#include "app/Accessibility.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QWidget>

namespace lanque {

namespace {

// An editable combo box named after its label; what is typed is its value.
class LabelledComboBox final : public QAccessibleWidget {
public:
    explicit LabelledComboBox(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        const auto *combo = static_cast<const QComboBox *>(widget());
        if (t == QAccessible::Value)
            return combo->currentText();
        if (t == QAccessible::Name && !combo->accessibleName().isEmpty())
            return combo->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *accessibleFor(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QString name = widget->objectName();
    if (name == u"frmCX")
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (name == u"LQPic" || name == u"imgThide" || name == u"imgTshow")
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (auto *combo = qobject_cast<QComboBox *>(widget);
        combo && combo->isEditable() && !combo->accessibleName().isEmpty())
        return new LabelledComboBox(combo);
    return nullptr;
}

} // namespace

void installAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace lanque

#include "app/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace lanque {

namespace {

// An editable combo box named after its label. It offers what a combo box
// offers: what is typed as its value, its list (one item per entry, in order)
// and the input as children, and an action that opens the list.
class LabelledComboBox final : public QAccessibleWidget {
public:
    explicit LabelledComboBox(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return combo()->currentText();
        if (t == QAccessible::Name && !combo()->accessibleName().isEmpty())
            return combo()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list());
        if (index == 1 && combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child)
            return -1;
        if (child->object() == list())
            return 0;
        if (combo()->lineEdit() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        QLineEdit *input = combo()->lineEdit();
        if (input && input->rect().contains(input->mapFromGlobal(QPoint(x, y))))
            return QAccessible::queryAccessibleInterface(input);
        return nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &name) override {
        if (name == showMenuAction() || name == pressAction())
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }

    // The list is made when it is first asked for, and an entry picked in it
    // from outside (not with the list open) becomes the combo's text, as a
    // click in the open list does.
    QAbstractItemView *list() const {
        QAbstractItemView *view = combo()->view();
        if (!m_list) {
            m_list = view;
            QPointer<QComboBox> owner = combo();
            QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                             [owner, view](const QItemSelection &selected) {
                                 if (!owner || view->isVisible() || selected.indexes().isEmpty())
                                     return;
                                 // The text becomes the entry even when the entry is the
                                 // current one: what was typed since is replaced.
                                 const int row = selected.indexes().first().row();
                                 if (row == owner->currentIndex())
                                     owner->setEditText(owner->itemText(row));
                                 else
                                     owner->setCurrentIndex(row);
                             });
        }
        return view;
    }

    mutable QPointer<QAbstractItemView> m_list;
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

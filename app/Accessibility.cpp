#include "app/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace lanque {

namespace {

// A list that is not open has no place on the screen, and its entries must
// not say they show: its view has no size until the list opens, and none
// again once it has closed.
class ClosedListHasNoSize final : public QObject {
public:
    explicit ClosedListHasNoSize(QAbstractItemView *view)
        : QObject(view)
        , m_view(view) {
        view->resize(0, 0);
        view->installEventFilter(this);
        view->window()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Closed, or laid out again while closed (a new entry, a new font).
        const bool closed = !m_view->window()->isVisible();
        if ((event->type() == QEvent::Hide && watched == m_view->window()) ||
            (event->type() == QEvent::Resize && watched == m_view && closed &&
             !m_view->size().isEmpty()))
            m_view->resize(0, 0);
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *const m_view;
};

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

    // The input inside it has the focus, and says so: the combo box does not
    // say so too.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (combo()->lineEdit() && combo()->lineEdit()->hasFocus())
            state.focused = false;
        return state;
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
            new ClosedListHasNoSize(view);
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

// A label that acts as a link: named by its text, described by its tooltip,
// and pressed as a link is.
class LinkLabel final : public QAccessibleWidget {
public:
    explicit LinkLabel(QWidget *label)
        : QAccessibleWidget(label, QAccessible::Link) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override {
        if (name == pressAction() && widget()->isEnabled())
            QMetaObject::invokeMethod(widget(), "clicked");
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
    if (name == u"lblTRemind")
        return new LinkLabel(widget);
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

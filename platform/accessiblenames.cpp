#include "accessiblenames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

namespace {

const char *const kSeparatorProperty = "nuvSeparator";
const char *const kGroupProperty = "nuvGroup";

// Qt names a list on Linux after its current entry and leaves the name to a label relation, which Orca
// reads only for some layouts. A list given a name keeps it; its entry is its value.
class NamedComboBox : public QAccessibleWidget
{
public:
    explicit NamedComboBox(QComboBox *list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *list() const { return static_cast<QComboBox *>(object()); }
};

// A page control whose page headers are hidden shows a screen reader only its pages.
class PageControl : public QAccessibleWidget
{
public:
    explicit PageControl(QWidget *pages)
        : QAccessibleWidget(pages, QAccessible::Client)
    { }

    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> shown;
        for (QWidget *w : widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!w->isWindow() && !w->isHidden())
                shown.append(w);
        }
        return shown;
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("QToolBarSeparator") || widget->property(kSeparatorProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (widget->property(kGroupProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (auto *list = qobject_cast<QComboBox *>(widget); list && !list->accessibleName().isEmpty())
        return new NamedComboBox(list);
    if (qobject_cast<QTabWidget *>(widget))
        return new PageControl(widget);
    return nullptr;
}

} // namespace

QString spokenCaption(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            // "&&" is a literal ampersand.
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                text += caption.at(++i);
            continue;
        }
        text += caption.at(i);
    }
    return text.simplified();
}

void markAsSeparator(QWidget *widget)
{
    widget->setProperty(kSeparatorProperty, true);
}

void markAsGroup(QWidget *widget, const QString &name)
{
    widget->setProperty(kGroupProperty, true);
    widget->setAccessibleName(name);
}

void nameToolBarExtensions(QWidget *root)
{
    for (QToolBar *bar : root->findChildren<QToolBar *>()) {
        if (auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            more->setAccessibleName(QStringLiteral("More tools"));
    }
}

void installAccessibleRoles()
{
    QAccessible::installFactory(accessibleFactory);
}

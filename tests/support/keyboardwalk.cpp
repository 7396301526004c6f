#include "keyboardwalk.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace {

// The widget a person sees holding the focus: an editable list, not its line edit.
QWidget *owner(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            return w;
    }
    return widget;
}

bool typesTab(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    return false;
}

} // namespace

KeyboardWalk walkTabs(bool forwards, int limit)
{
    KeyboardWalk walk;
    QWidget *start = QApplication::focusWidget();
    if (!start) {
        walk.problem = QStringLiteral("nothing has the focus");
        return walk;
    }
    walk.order.append(owner(start));
    for (int step = 0; step < limit; ++step) {
        QWidget *from = QApplication::focusWidget();
        const Qt::KeyboardModifiers modifiers
            = (forwards ? Qt::NoModifier : Qt::ShiftModifier) | (typesTab(from) ? Qt::ControlModifier : Qt::NoModifier);
        QTest::keyClick(from, forwards ? Qt::Key_Tab : Qt::Key_Backtab, modifiers);
        QWidget *to = QApplication::focusWidget();
        if (!to || to == from) {
            walk.problem = QStringLiteral("the focus stays in ") + QString::fromLatin1(from->metaObject()->className())
                + QLatin1Char(' ') + from->objectName();
            return walk;
        }
        if (!to->isVisible()) {
            walk.problem = QStringLiteral("the focus rests on the hidden ") + to->objectName();
            return walk;
        }
        if (owner(to) == walk.order.first())
            return walk;
        if (walk.order.contains(owner(to))) {
            walk.problem = QStringLiteral("the focus circles without coming back, at ") + owner(to)->objectName();
            return walk;
        }
        walk.order.append(owner(to));
    }
    walk.problem = QStringLiteral("no way back after %1 steps").arg(limit);
    return walk;
}

QList<QWidget *> tabStops(const QWidget *root)
{
    QList<QWidget *> stops;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (owner(w) != w)
            continue;
        stops.append(w);
    }
    return stops;
}

QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets)
        names.append(w->objectName().isEmpty()
                ? QLatin1Char('<') + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('>')
                : w->objectName());
    return names;
}

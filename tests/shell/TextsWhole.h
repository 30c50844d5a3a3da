#pragma once
// Whether every text a form shows is shown whole: each label, edit, combo
// box, check box, button, tick list, tab and group title is given at least
// the room its text takes at its font (with the style's own margins). Grids
// are checked by their columns elsewhere. A word-wrapped label needs room
// for its widest word only; a label that shows a picture has no text to cut.
// And whether each of them is in sight, or a scroll bar away.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace textswhole {

// A caption as it is drawn: a single "&" marks the shortcut and takes no room.
inline QString shown(QString text)
{
    text.replace(QLatin1String("&&"), QChar(0xE000));
    text.remove(u'&');
    text.replace(QChar(0xE000), u'&');
    return text;
}

inline int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline int widestWord(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

inline QString name(const QWidget *widget)
{
    QString n = widget->objectName();
    for (const QWidget *up = widget->parentWidget(); n.isEmpty() && up; up = up->parentWidget())
        n = up->objectName().isEmpty() ? QString() : up->objectName() + u'>' + widget->metaObject()->className();
    return n.isEmpty() ? QLatin1String(widget->metaObject()->className()) : n;
}

inline QString cut(const QWidget *widget, const QString &text, int need, int room)
{
    return QStringLiteral("%1 \"%2\" %3/%4 px").arg(name(widget), text).arg(room).arg(need);
}

// Line edits (those of the date, time and number boxes among them).
inline int editRoom(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps two pixels free on each side of its text.
    return contents.width() - margins.left() - margins.right() - 4;
}

// What is wrong with the texts of form that are shown, one line each; empty when nothing.
inline QStringList textsCut(QWidget *form)
{
    QStringList wrong;
    const auto visible = [form](QWidget *w) { return w->isVisibleTo(form) && w->width() > 0; };
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (!visible(label) || label->text().isEmpty() || label->textFormat() == Qt::RichText
            || Qt::mightBeRichText(label->text()))
            continue;
        const QString text = label->buddy() ? shown(label->text()) : label->text();
        const QFontMetrics metrics = label->fontMetrics();
        const int indent = label->indent() >= 0 ? label->indent()
            : label->frameWidth() > 0           ? metrics.horizontalAdvance(u'x') / 2
                                                : 0;
        const int room = label->contentsRect().width() - 2 * label->margin() - indent;
        const int need = label->wordWrap() ? widestWord(metrics, text) : widestLine(metrics, text);
        if (need > room)
            wrong << cut(label, text, need, room);
    }
    for (QLineEdit *edit : form->findChildren<QLineEdit *>()) {
        const QString text = edit->displayText();
        if (!visible(edit) || text.isEmpty())
            continue;
        const int need = edit->fontMetrics().horizontalAdvance(text);
        const int room = editRoom(edit);
        if (need > room)
            wrong << cut(
                qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) ? edit->parentWidget() : edit, text, need, room);
    }
    // A date field shows every date whole, not just the one it shows now:
    // the widest of a year's days (every weekday and month name) in its format.
    for (QDateTimeEdit *dates : form->findChildren<QDateTimeEdit *>()) {
        auto *edit = dates->findChild<QLineEdit *>();
        if (!visible(dates) || !edit)
            continue;
        int need = 0;
        QString widest;
        for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
            const QString text = dates->locale().toString(QDateTime(day, QTime(23, 59, 59)), dates->displayFormat());
            if (const int w = edit->fontMetrics().horizontalAdvance(text); w > need) {
                need = w;
                widest = text;
            }
        }
        const int room = editRoom(edit);
        if (need > room)
            wrong << cut(dates, widest, need, room);
    }
    for (QComboBox *box : form->findChildren<QComboBox *>()) {
        if (!visible(box) || box->isEditable() || box->currentText().isEmpty())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.rect = box->rect();
        const int room
            = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
        const int need = box->fontMetrics().horizontalAdvance(box->currentText());
        if (need > room)
            wrong << cut(box, box->currentText(), need, room);
    }
    for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
        if (!visible(button) || button->text().isEmpty())
            continue;
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
            if (button->width() < button->sizeHint().width())
                wrong << cut(button, button->text(), button->sizeHint().width(), button->width());
        } else if (auto *push = qobject_cast<QPushButton *>(button)) {
            // As the style draws it: within the button's contents, beside its icon.
            QStyleOptionButton option;
            option.initFrom(push);
            option.rect = push->rect();
            option.text = push->text();
            option.icon = push->icon();
            option.iconSize = push->iconSize();
            int room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
            if (!push->icon().isNull())
                room -= push->iconSize().width() + 4;
            const int need = widestLine(push->fontMetrics(), shown(push->text()));
            if (need > room)
                wrong << cut(push, push->text(), need, room);
        }
    }
    for (QListView *list : form->findChildren<QListView *>()) {
        if (!visible(list) || !list->model() || list->model()->rowCount(list->rootIndex()) == 0
            || list->viewMode() != QListView::ListMode || list->isWrapping())
            continue;
        const int need = list->sizeHintForColumn(list->modelColumn());
        const int room = list->viewport()->width();
        if (need > room)
            wrong << cut(list, QStringLiteral("items"), need, room);
    }
    for (QTabBar *tabs : form->findChildren<QTabBar *>()) {
        if (!visible(tabs))
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QRect at = tabs->tabRect(i);
            const QString text = shown(tabs->tabText(i));
            const int need = tabs->fontMetrics().horizontalAdvance(text)
                + tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            if (need > at.width())
                wrong << cut(tabs, text, need, at.width());
            else if (!tabs->usesScrollButtons() && !tabs->rect().contains(at))
                wrong << QStringLiteral("%1 tab \"%2\" out of reach").arg(name(tabs), text);
        }
    }
    for (QGroupBox *group : form->findChildren<QGroupBox *>()) {
        if (!visible(group) || group->title().isEmpty())
            continue;
        const int room = group->width();
        const int need = group->minimumSizeHint().width();
        if (need > room)
            wrong << cut(group, group->title(), need, room);
    }
    // Nothing that shows a text is squeezed below the height of its text
    // (and the frame around it, for the fields).
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!visible(w) || qobject_cast<QComboBox *>(w->parentWidget())
            || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        int frame = 0;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            frame = 4;
        else if (auto *label = qobject_cast<QLabel *>(w); !(label && !label->text().isEmpty())
                 && !(qobject_cast<QAbstractButton *>(w) && !qobject_cast<QAbstractButton *>(w)->text().isEmpty()))
            continue;
        const int need = w->fontMetrics().height() + frame;
        if (w->height() < need)
            wrong << QStringLiteral("%1 %2/%3 px tall").arg(name(w)).arg(w->height()).arg(need);
    }
    return wrong;
}

// What of form is cut off by the control it stands in without a scroll bar
// to bring it into sight: each button, label, edit, box and tab bar shown is
// inside every control around it, or, where a scrolling page cuts it, the
// page shows the scroll bar of that direction and the control fits the
// page whole once scrolled to. One line each; empty when nothing is.
inline QStringList cutWithoutScrollBar(QWidget *form)
{
    QStringList wrong;
    const auto shows = [](QWidget *w) {
        const auto *label = qobject_cast<QLabel *>(w);
        return qobject_cast<QAbstractButton *>(w) || (label && !label->text().isEmpty()) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QGroupBox *>(w) || qobject_cast<QTabBar *>(w)
            || qobject_cast<QAbstractSpinBox *>(w);
    };
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(form) || w->width() <= 0 || !shows(w) || qobject_cast<QComboBox *>(w->parentWidget())
            || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        QRect seen(w->mapTo(form, QPoint(0, 0)), w->size());
        // A tab bar is whole once each of its tabs can be scrolled to.
        QSize whole = w->size();
        if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            whole = QSize(0, tabs->height());
            for (int i = 0; i < tabs->count(); ++i)
                whole = whole.expandedTo(tabs->tabRect(i).size());
        }
        for (QWidget *up = w->parentWidget(); up && up != form; up = up->parentWidget()) {
            const QRect room(up->mapTo(form, QPoint(0, 0)), up->size());
            if (room.contains(seen))
                continue;
            const auto *area = qobject_cast<QAbstractScrollArea *>(up->parentWidget());
            if (area && area->viewport() == up) {
                const bool acrossCut = seen.left() < room.left() || seen.right() > room.right();
                const bool downCut = seen.top() < room.top() || seen.bottom() > room.bottom();
                if (acrossCut && !area->horizontalScrollBar()->isVisible())
                    wrong << QStringLiteral("%1 cut at the side of %2, which shows no scroll bar that way")
                                 .arg(name(w), name(area));
                else if (downCut && !area->verticalScrollBar()->isVisible())
                    wrong << QStringLiteral("%1 cut at the foot of %2, which shows no scroll bar that way")
                                 .arg(name(w), name(area));
                else if (whole.width() > room.width() || whole.height() > room.height())
                    wrong << QStringLiteral("%1 (%2x%3) larger than %4 scrolls to")
                                 .arg(name(w))
                                 .arg(whole.width())
                                 .arg(whole.height())
                                 .arg(name(area));
            } else {
                wrong << QStringLiteral("%1 cut by %2").arg(name(w), name(up));
            }
            seen &= room;
            break;
        }
    }
    return wrong;
}

} // namespace textswhole

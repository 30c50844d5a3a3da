#pragma once
// Whether a line edit or a framed label shows its text whole: the text in the
// widget's font against the room the widget draws text in, as the style lays
// it out.

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

inline int TextRoom(const QWidget *widget)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        // QLineEdit keeps two pixels clear at each side of its text.
        return contents.width() - 4;
    }
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        const int indent = label->indent() >= 0 ? label->indent()
            : label->frameWidth() > 0           ? label->fontMetrics().horizontalAdvance(u'x') / 2
                                                : 0;
        return label->contentsRect().width() - 2 * label->margin() - indent;
    }
    return widget->width();
}

inline bool ShowsWhole(const QWidget *widget, const QString &text)
{
    return widget->fontMetrics().horizontalAdvance(text) <= TextRoom(widget);
}

#pragma once
// "Tag Name and Description Setting": the small dialog in which the operator
// types a map's ID and description. The opener sets the caption, both texts,
// their longest lengths and whether the ID may be changed.

#include "ui/PromptDialog.h"

class QLineEdit;

class TGetTagTextForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TGetTagTextForm(QWidget *owner = nullptr);

    QLineEdit *TagName() const { return m_tagName; }
    QLineEdit *Description() const { return m_description; }

private:
    QLineEdit *m_tagName;
    QLineEdit *m_description;
};

#pragma once
// The two fields a setup form's detail page starts with: the tag (label
// lblName, "Tag Name", over the key's edit) and the description (label
// lblDesc, "Description", over edtDesc), one under the other in the page's
// layout, which the form goes on filling with its own controls.

class QLineEdit;
class QString;
class QVBoxLayout;
class QWidget;

struct TagDescFields
{
    QLineEdit *name;
    QLineEdit *desc;
    QVBoxLayout *layout;
};

// nameObject: the tag edit's object name; descLength: what edtDesc takes.
TagDescFields MakeTagDescFields(QWidget *page, const QString &nameObject, int descLength);

/*
 * Builds the tag and description edits with their labels and hands back pointers to them. The page
 * owns the widgets and the layout through Qt's parent links, so the returned struct can be copied
 * or dropped freely.
 */
#include "kit/TagDescFields.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TagDescFields MakeTagDescFields(QWidget *page, const QString &nameObject, int descLength)
{
    TagDescFields f;
    auto *nameLabel = new QLabel(QStringLiteral("Tag Name"), page);
    nameLabel->setObjectName(QStringLiteral("lblName"));
    f.name = new QLineEdit(page);
    f.name->setObjectName(nameObject);
    nameLabel->setBuddy(f.name);
    auto *descLabel = new QLabel(QStringLiteral("Description"), page);
    descLabel->setObjectName(QStringLiteral("lblDesc"));
    f.desc = new QLineEdit(page);
    f.desc->setObjectName(QStringLiteral("edtDesc"));
    f.desc->setMaxLength(descLength);
    descLabel->setBuddy(f.desc);

    // Constructing the layout on the page installs it there, so the page must not have one yet.
    f.layout = new QVBoxLayout(page);
    f.layout->addWidget(nameLabel);
    f.layout->addWidget(f.name);
    f.layout->addWidget(descLabel);
    f.layout->addWidget(f.desc);
    return f;
}

#pragma once
// The text export of the attendance working tables (EDAILY, EMONTHLY): the
// format box and the save dialog on the station's EXPORT folder.

class QComboBox;
class QString;
class QWidget;

// The editable format box cmbEType: "*.CSV", "*.CSV(Detail)", "*.TXT" and
// "*.TXT(Detail)", the first chosen.
QComboBox *MakeExportTypeBox(QWidget *parent);
// The format the box names (0 to 3, in the order above); -1 after "Invalid
// file extension!?" for a text that names none.
int ExportKind(const QComboBox *box, QWidget *owner);
// The save dialog SaveDialog1 on EXPORT (made when missing), offering
// baseName.ext and showing only such files; an existing file is replaced
// without a question unless confirmOverwrite. The chosen path, empty when
// the operator cancelled.
QString ChooseExportFile(QWidget *owner, const QString &baseName, const QString &ext, bool confirmOverwrite);

#pragma once
// The station's help file, PXHelp_ov.chm of the station folder, opened with
// the desktop's handler for the file. The handler is started with the file
// as its one argument, never through a shell command line; while the viewer
// the station started still runs, a second request starts no other one.
//
// When the file is not there, or nothing could open it (no handler, or the
// handler gave up), failed() says which file and why, so that the operator is
// told instead of seeing nothing happen.

#include <QObject>
#include <QString>

class QProcess;

class HelpViewer : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *FileName = "PXHelp_ov.chm";

    explicit HelpViewer(QObject *parent = nullptr);

    // The program that opens the file; "xdg-open" unless set (tests set
    // their own). When it cannot be started the desktop service opens the file.
    void setLauncher(const QString &program) { m_launcher = program; }

    // filePath: the help file as found in the station folder. True when this
    // request started a viewer.
    bool Show(const QString &filePath);
    bool running() const;

signals:
    // reason: one untranslated line ("The file does not exist.", ...),
    // detail: what the handler said about it, when it said something.
    void failed(const QString &filePath, const QString &reason, const QString &detail);

private:
    void viewerFinished(const QString &filePath);

    QString m_launcher = QStringLiteral("xdg-open");
    QProcess *m_process = nullptr;
};

#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace import {

// "Clean Import": picks a catalogue workbook and loads it, with a gauge, the
// statements newest first and the statement being run.
class ImportWindow : public QDialog {
    Q_OBJECT
public:
    ImportWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent = nullptr);

    static QString placeholder();
    void chooseFile();
    void run();

    QLineEdit* fileEdit() const { return m_file; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* closeButton() const { return m_close; }
    QProgressBar* gauge() const { return m_gauge; }
    QPlainTextEdit* memo() const { return m_memo; }
    QLabel* queryLabel() const { return m_query; }
    QStatusBar* statusBar() const { return m_status; }
    // Every line logged by the last run, newest first (the memo shows the newest).
    const QStringList& log() const { return m_log; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class WindowProgress;
    void setRunning(bool running);
    void reset();
    void addLogLine(const QString& line);
    void showLog();

    shell::Connection& m_main;
    shell::Interaction& m_io;
    QLineEdit* m_file;
    QPushButton* m_run;
    QPushButton* m_close;
    QProgressBar* m_gauge;
    QPlainTextEdit* m_memo;
    QLabel* m_query;
    QStatusBar* m_status;
    QStringList m_log;
};

} // namespace import

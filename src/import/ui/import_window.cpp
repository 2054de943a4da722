/*
 * Dialog that loads a catalogue workbook. The user double-clicks the read-only path field to pick
 * a file. RUN counts the sheet's data rows, asks whether to empty the catalogue and then the
 * dictionary, opens a working connection and calls importSheet. WindowProgress is the
 * shell::Progress that importSheet reports to: it writes into the dialog's widgets and m_log,
 * redraws at most every 150 ms except for error lines, and shows the log a last time when
 * destroyed. The controls are disabled during a run, and reset() restores the ready state after
 * every outcome.
 */
#include "import/ui/import_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "import/catalogue_import.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "workbook/workbook_reader.h"

using namespace Qt::StringLiterals;

namespace import {

namespace {
// The memo keeps the newest lines only; a run logs every statement.
constexpr int memoLines = 200;
} // namespace

// The run's progress on the window's own gauge, status bar, memo and label. The
// widgets are redrawn a few times a second, not for every statement.
class ImportWindow::WindowProgress final : public shell::Progress {
public:
    // m_shown starts at construction, so even the first redraw waits 150 ms unless a line forces
    // it.
    explicit WindowProgress(ImportWindow& window) : m_window(window) { m_shown.start(); }
    // Showing the log once more here puts lines logged inside the last 150 ms window into the
    // memo.
    ~WindowProgress() override { m_window.showLog(); }
    void setCaption(const QString& caption) override
    {
        m_caption = caption;
        refresh(false);
    }
    void setRange(int minimum, int maximum) override { m_window.m_gauge->setRange(minimum, maximum); }
    // The value is only stored; the gauge shows it at the next redraw.
    void setValue(int value) override { m_value = value; }
    void log(const QString& line) override
    {
        m_window.addLogLine(line);
        m_lastLine = line;
        // A line starting "ERROR - " redraws at once, whatever the throttle says.
        refresh(line.startsWith(u"ERROR - "_s));
    }

private:
    void refresh(bool now)
    {
        // Example: a line logged 40 ms after the last redraw only joins m_log, while one logged
        // after 150 ms redraws the status, gauge, label and memo.
        if (!now && m_shown.elapsed() < 150)
            return;
        m_shown.restart();
        m_window.m_status->showMessage(m_caption);
        m_window.m_gauge->setValue(m_value);
        if (!m_lastLine.isEmpty())
            m_window.m_query->setText(u"Query: "_s + m_lastLine);
        m_window.showLog();
    }

    ImportWindow& m_window;
    QElapsedTimer m_shown;
    QString m_caption;
    QString m_lastLine;
    int m_value = 0;
};

ImportWindow::ImportWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent)
    : QDialog(parent), m_main(main), m_io(io)
{
    setObjectName(u"TImportForm"_s);
    setWindowTitle(u"ImportForm"_s);
    m_file = new QLineEdit(placeholder(), this);
    m_file->setObjectName(u"fileEdit"_s);
    m_file->setReadOnly(true);
    // The edit is read-only, so double clicks on it are caught here to open the file chooser.
    m_file->installEventFilter(this);
    m_run = new QPushButton(u"RUN"_s, this);
    m_run->setObjectName(u"runButton"_s);
    m_close = new QPushButton(u"CLOSE"_s, this);
    m_close->setObjectName(u"closeButton"_s);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(u"gauge"_s);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"memo"_s);
    m_memo->setReadOnly(true);
    m_query = new QLabel(this);
    m_query->setObjectName(u"queryLabel"_s);
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_file, 1);
    buttons->addWidget(m_run);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_gauge);
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_query);
    layout->addWidget(m_status);
    resize(760, 480);

    connect(m_run, &QPushButton::clicked, this, &ImportWindow::run);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    reset();
    m_status->showMessage(u"Importer ready..."_s);
}

QString ImportWindow::placeholder()
{
    return u"Double Click to select file..."_s;
}

bool ImportWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled field, as during a run, ignores double clicks. All other events pass on to
    // QDialog.
    if (watched == m_file && event->type() == QEvent::MouseButtonDblClick && m_file->isEnabled()) {
        chooseFile();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ImportWindow::chooseFile()
{
    const QString path =
        m_io.chooseOpenFile(u"Workbooks (*.xlsm *.xlsx)"_s, QCoreApplication::applicationDirPath());
    // A cancelled chooser returns an empty path, which leaves the current text as it is.
    if (!path.isEmpty())
        m_file->setText(path);
}

void ImportWindow::setRunning(bool running)
{
    // The memo is disabled too, so it can't be scrolled or selected while the run rewrites it.
    for (QWidget* w : {static_cast<QWidget*>(m_file), static_cast<QWidget*>(m_run),
                       static_cast<QWidget*>(m_close), static_cast<QWidget*>(m_memo)})
        w->setEnabled(!running);
}

void ImportWindow::reset()
{
    setRunning(false);
    m_file->setText(placeholder());
    m_status->showMessage(u"Importer ready!"_s);
    m_query->setText(u"Query: empty"_s);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
}

void ImportWindow::addLogLine(const QString& line)
{
    // Newest first: once there are more than 200 lines, the oldest one, at the end, is dropped.
    m_log.prepend(line);
    if (m_log.size() > memoLines)
        m_log.removeLast();
}

void ImportWindow::showLog()
{
    m_memo->setPlainText(m_log.join(u'\n'));
}

void ImportWindow::run()
{
    setRunning(true);
    m_log.clear();
    const QString path = m_file->text().trimmed();
    // The placeholder text counts as no file chosen.
    if (path.isEmpty() || path == placeholder()) {
        m_io.message(u"No file selected"_s);
        reset();
        return;
    }
    m_status->showMessage(u"Reading workbook: "_s + path);
    m_io.pump();
    QString error;
    const std::unique_ptr<workbook::SheetReader> sheet = workbook::SheetReader::open(path, &error);
    // countDataRows runs only on a sheet that opened. A failed open leaves rows empty, with the
    // reason in error from open.
    const std::optional<int> rows = sheet ? countDataRows(*sheet, &error) : std::nullopt;
    if (!rows) {
        m_io.message(error);
        reset();
        return;
    }
    m_status->showMessage(u"Counting items in file: "_s + QString::number(*rows));
    ImportOptions options;
    options.clean = m_io.confirmDestructive(emptyingQuestion());
    // The dictionary question is asked only when the catalogue is to be emptied.
    options.emptyDictionary = options.clean && m_io.confirmDestructive(dictionaryQuestion());
    const std::unique_ptr<shell::Connection> connection = m_main.openWorkingConnection();
    if (!connection->isConnected()) {
        m_io.message(connection->errorText());
        reset();
        return;
    }
    ImportOutcome outcome;
    {
        WindowProgress progress(*this);
        outcome = importSheet(m_io, *connection, *sheet, options, progress);
    }
    m_io.message(summaryText(outcome, false));
    reset();
}

} // namespace import

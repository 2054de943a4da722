/*
 * Serves the program's questions with Qt dialogs that are modal to m_parent. m_parent is a
 * QPointer, so a destroyed parent leaves parentless boxes. Texts pass through displayText first.
 * Progress windows own their dialog and show a log pane only once a line is logged.
 */
#include "shell/ui/qt_interaction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

class WindowProgress : public Progress {
public:
    WindowProgress(QWidget* parent, const QString& caption)
        : m_dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        m_dialog.setWindowTitle(caption);
        // Starts short, with only the bar. log() makes it taller when the first line arrives.
        m_dialog.resize(600, 100);
        auto* layout = new QVBoxLayout(&m_dialog);
        m_bar = new QProgressBar(&m_dialog);
        m_log = new QPlainTextEdit(&m_dialog);
        m_log->setReadOnly(true);
        m_log->hide();
        layout->addWidget(m_bar);
        layout->addWidget(m_log);
        m_dialog.show();
        // Lets the dialog paint before the caller starts its work.
        QApplication::processEvents();
    }
    void setCaption(const QString& caption) override { m_dialog.setWindowTitle(caption); }
    void setRange(int minimum, int maximum) override { m_bar->setRange(minimum, maximum); }
    void setValue(int value) override { m_bar->setValue(value); }
    void log(const QString& line) override
    {
        if (m_log->isHidden()) {
            m_log->show();
            m_dialog.resize(600, 400);
        }
        AddMemoLine(m_lines, line); // newest on top, as the long commands' logs read
        // The whole text is set again for each line.
        m_log->setPlainText(m_lines.join(u'\n'));
    }

private:
    // Held by value, so the dialog closes when the progress object is destroyed.
    QDialog m_dialog;
    QProgressBar* m_bar;
    QPlainTextEdit* m_log;
    QStringList m_lines;
};

} // namespace

QString displayText(const QString& text)
{
    QString shown = text;
    // CRLF is replaced first so that the pair becomes one LF, not two.
    shown.replace(u"\r\n"_s, u"\n"_s);
    shown.replace(u'\r', u'\n');
    return shown;
}

QtInteraction::QtInteraction(QWidget* parent) : m_parent(parent) {}

void QtInteraction::message(const QString& text)
{
    QMessageBox::information(m_parent, QApplication::applicationName(), displayText(text));
}

bool QtInteraction::confirm(const QString& text)
{
    return QMessageBox::question(m_parent, u"Confirm"_s, displayText(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

bool QtInteraction::confirmDestructive(const QString& text)
{
    // The default button is No, so pressing Enter on a destructive question declines it.
    return QMessageBox::question(m_parent, u"Confirm"_s, displayText(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

std::optional<QString> QtInteraction::askText(const QString& title, const QString& prompt,
                                              const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, title, displayText(prompt),
                                               QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, while OK on an empty field gives an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

void QtInteraction::queryError(const QString& sql, const QString& serverMessage)
{
    QMessageBox::warning(m_parent, QApplication::applicationName(),
                         displayText(queryErrorText(sql, serverMessage)));
}

QString QtInteraction::chooseOpenFile(const QString& filter, const QString& dir)
{
    // A cancelled dialog gives an empty string.
    return QFileDialog::getOpenFileName(m_parent, QString(), dir, filter);
}

QString QtInteraction::chooseSaveFile(const QString& filter, const QString& dir)
{
    return QFileDialog::getSaveFileName(m_parent, QString(), dir, filter);
}

std::unique_ptr<Progress> QtInteraction::progress(const QString& caption)
{
    return std::make_unique<WindowProgress>(m_parent, caption);
}

void QtInteraction::pump()
{
    // Lets painting and input through during long work.
    QApplication::processEvents();
}

} // namespace shell

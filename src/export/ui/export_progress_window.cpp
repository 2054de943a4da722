#include "export/ui/export_progress_window.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

class WindowProgress final : public shell::Progress {
public:
    explicit WindowProgress(ExportProgressWindow* window) : m_window(window) {}
    ~WindowProgress() override
    {
        // Closed without a word when the exporter ends.
        if (m_window) {
            m_window->close();
            m_window->deleteLater();
        }
    }
    void setCaption(const QString& caption) override { if (m_window) m_window->setWindowTitle(caption); }
    void setRange(int minimum, int maximum) override { if (m_window) m_window->gauge()->setRange(minimum, maximum); }
    void setValue(int value) override { if (m_window) m_window->gauge()->setValue(value); }
    void log(const QString& line) override { if (m_window) m_window->addLine(line); }

private:
    QPointer<ExportProgressWindow> m_window;
};

} // namespace

ExportProgressWindow::ExportProgressWindow(QWidget* parent, const QString& caption)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"exportProgress"_s);
    setWindowTitle(caption);
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(this);
    top->setFixedHeight(40);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(9, 4, 9, 4); // room for the button within the 40 pixels
    m_gauge = new QProgressBar(top);
    m_gauge->setObjectName(u"gauge"_s);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    topLayout->addWidget(m_gauge, 1);
    m_cancel = new QPushButton(u"Cancel"_s, top);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Taken between two products: the button says so until the window goes.
        m_cancel->setEnabled(false);
        m_cancel->setText(u"Cancelling..."_s);
        Q_EMIT cancelRequested();
    });
    topLayout->addWidget(m_cancel);
    layout->addWidget(top);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(u"log"_s);
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = m_log->font();
    font.setPointSize(8);
    m_log->setFont(font);
    layout->addWidget(m_log);
}

void ExportProgressWindow::addLine(const QString& line)
{
    shell::AddMemoLine(m_lines, line); // newest on top
    m_log->setPlainText(m_lines.join(u'\n'));
}

void ExportProgressWindow::setCancellable(bool cancellable)
{
    m_cancel->setVisible(cancellable);
}

std::unique_ptr<shell::Progress> ExportWindowInteraction::progress(const QString& caption)
{
    auto* window = new ExportProgressWindow(m_parent, caption);
    window->setCancellable(m_cancellable);
    if (m_cancelRequested) {
        window->cancelButton()->setEnabled(false);
        window->cancelButton()->setText(u"Cancelling..."_s);
    }
    QObject::connect(window, &ExportProgressWindow::cancelRequested, window, [this] { m_cancelRequested = true; });
    // The custom-field file's window has a fixed border and its log in the default font.
    if (caption.startsWith(u":: CUSTOM FIELDS EXPORT ::"_s)) {
        window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        window->logView()->setFont(window->font());
    }
    if (m_parent) {
        const QRect frame = m_parent->geometry();
        window->move(frame.center() - window->rect().center());
    }
    window->showMaximized();
    m_current = window;
    return std::make_unique<WindowProgress>(window);
}

} // namespace exporting

#include "export/ui/export_progress_window.h"

#include <QPlainTextEdit>
#include <QProgressBar>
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
    auto* topLayout = new QVBoxLayout(top);
    m_gauge = new QProgressBar(top);
    m_gauge->setObjectName(u"gauge"_s);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    topLayout->addWidget(m_gauge);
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

std::unique_ptr<shell::Progress> ExportWindowInteraction::progress(const QString& caption)
{
    auto* window = new ExportProgressWindow(m_parent, caption);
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

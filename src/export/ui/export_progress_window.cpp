/*
 * Gives exporters progress windows that one pass shares. The first progress() call opens a window
 * and returns its owning progress object. Later calls made while that window is open return
 * non-owning objects holding the same OpenWindow. Only the owner sets caption, range and value,
 * while every holder logs. The OpenWindow lives as long as any progress object holds it, and its
 * destructor closes the window, so the window goes with the last exporter's progress. A Cancel
 * press sets a flag on the interaction that later windows of the run also show.
 */
#include "export/ui/export_progress_window.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// What a progress object shows: the window's caption and gauge when it opened the
// window, its log lines either way.
class WindowProgress final : public shell::Progress {
public:
    // owner is true only for the progress object that opened the window.
    WindowProgress(std::shared_ptr<ExportWindowInteraction::OpenWindow> open, bool owner)
        : m_open(std::move(open)), m_owner(owner)
    {
    }
    void setCaption(const QString& caption) override
    {
        if (ExportProgressWindow* w = shown())
            w->setWindowTitle(caption);
    }
    void setRange(int minimum, int maximum) override
    {
        if (ExportProgressWindow* w = shown())
            w->gauge()->setRange(minimum, maximum);
    }
    void setValue(int value) override
    {
        if (ExportProgressWindow* w = shown())
            w->gauge()->setValue(value);
    }
    void log(const QString& line) override;

private:
    ExportProgressWindow* shown() const;

    std::shared_ptr<ExportWindowInteraction::OpenWindow> m_open;
    const bool m_owner;
};

} // namespace

// Closed without a word when the last exporter logging into it ends.
struct ExportWindowInteraction::OpenWindow {
    explicit OpenWindow(ExportProgressWindow* shown) : window(shown) {}
    ~OpenWindow()
    {
        // The QPointer check skips a window already destroyed elsewhere. deleteLater leaves the
        // deletion to the event loop.
        if (window) {
            window->close();
            window->deleteLater();
        }
    }
    QPointer<ExportProgressWindow> window;
};

namespace {

ExportProgressWindow* WindowProgress::shown() const
{
    // Null for a non-owner, or once the window is destroyed, because the QPointer clears itself;
    // the setters then do nothing.
    return m_owner ? m_open->window.data() : nullptr;
}

void WindowProgress::log(const QString& line)
{
    if (m_open->window)
        m_open->window->addLine(line);
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the default window
// buttons.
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
    // The gauge starts at 0 of 0–100 until an owner sets another range.
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    topLayout->addWidget(m_gauge, 1);
    m_cancel = new QPushButton(u"Cancel"_s, top);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->hide();
    // The slot disables the button before emitting, so a second press cannot emit again.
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
    // The whole log text is rebuilt from m_lines on every line.
    m_log->setPlainText(m_lines.join(u'\n'));
}

void ExportProgressWindow::setCancellable(bool cancellable)
{
    m_cancel->setVisible(cancellable);
}

std::unique_ptr<shell::Progress> ExportWindowInteraction::progress(const QString& caption)
{
    // The window is reused only while it still exists. If it was destroyed while progress objects
    // remain, a new window opens and becomes the open one.
    if (std::shared_ptr<OpenWindow> open = m_open.lock(); open && open->window)
        return std::make_unique<WindowProgress>(open, false);
    auto* window = new ExportProgressWindow(m_parent, caption);
    window->setCancellable(m_cancellable);
    // A Cancel pressed in an earlier window of the run shows here as already cancelling.
    if (m_cancelRequested) {
        window->cancelButton()->setEnabled(false);
        window->cancelButton()->setText(u"Cancelling..."_s);
    }
    // The connection's context is the window, so it ends with the window. The flag it sets lives
    // on the interaction.
    QObject::connect(window, &ExportProgressWindow::cancelRequested, window, [this] { m_cancelRequested = true; });
    // The custom-field file's window has a fixed border and its log in the default font.
    if (caption.startsWith(u":: CUSTOM FIELDS EXPORT ::"_s)) {
        window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        window->logView()->setFont(window->font());
    }
    if (m_parent) {
        const QRect frame = m_parent->geometry();
        // Centred on the parent, this sets the position the window returns to when it is no longer
        // maximised.
        window->move(frame.center() - window->rect().center());
    }
    window->showMaximized();
    m_current = window;
    auto open = std::make_shared<OpenWindow>(window);
    // Held weakly, so the interaction never keeps a window open once its progress objects are
    // gone.
    m_open = open;
    return std::make_unique<WindowProgress>(open, true);
}

} // namespace exporting

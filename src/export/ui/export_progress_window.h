#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "shell/interaction.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace exporting {

// An exporter's progress: a gauge in a 40-pixel top panel over a log whose newest line
// is on top. A tool window, maximised over the main window, that does not block it.
// A run that can be stopped gets a Cancel button beside the gauge.
class ExportProgressWindow : public QWidget {
    Q_OBJECT
public:
    ExportProgressWindow(QWidget* parent, const QString& caption);

    QProgressBar* gauge() const { return m_gauge; }
    QPlainTextEdit* logView() const { return m_log; }
    QPushButton* cancelButton() const { return m_cancel; }
    QStringList lines() const { return m_lines; }

    void addLine(const QString& line);
    // Shows the Cancel button (hidden by default).
    void setCancellable(bool cancellable);

Q_SIGNALS:
    // Cancel was pressed; the button stays off from then on.
    void cancelRequested();

private:
    QProgressBar* m_gauge;
    QPushButton* m_cancel;
    QPlainTextEdit* m_log;
    QStringList m_lines;
};

// Everything goes to the inner interaction except progress, which gets an export
// progress window on the parent; the window closes when the exporter ends. The files of
// one pass are made together: while a window is open, the next exporter's progress logs
// into it (its caption and gauge stay the first one's), and it closes with the last.
class ExportWindowInteraction final : public shell::ForwardingInteraction {
public:
    ExportWindowInteraction(shell::Interaction& inner, QWidget* parent) : ForwardingInteraction(inner), m_parent(parent) {}

    // The window of the exporter running now (nullptr between exporters).
    ExportProgressWindow* currentWindow() const { return m_current; }

    // The progress windows from here on offer Cancel; a press is remembered for the
    // run, which asks cancelRequested() between products (ExportDriver::setCancelCheck).
    void offerCancel() { m_cancellable = true; }
    bool cancelRequested() const { return m_cancelRequested; }

    std::unique_ptr<shell::Progress> progress(const QString& caption) override;

    struct OpenWindow; // the window and its closing, held by its progress objects

private:
    QWidget* m_parent;
    QPointer<ExportProgressWindow> m_current;
    std::weak_ptr<OpenWindow> m_open;
    bool m_cancellable = false;
    bool m_cancelRequested = false;
};

} // namespace exporting

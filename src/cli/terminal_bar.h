#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QString>

#include "shell/interaction.h"

namespace cli {

// A one-line bar on a terminal; nothing when standard error is not one.
class TerminalBar final : public shell::Progress {
public:
    explicit TerminalBar(bool shown) : m_shown(shown) {}
    ~TerminalBar() override;
    // Shown only when standard error is a terminal.
    static bool onTerminal();

    void setCaption(const QString& caption) override;
    void setRange(int, int) override {}
    void setValue(int value) override { m_value = value; }
    void log(const QString&) override {}

private:
    void draw();

    bool m_shown;
    bool m_drawn = false;
    int m_value = 0;
    QString m_caption;
    QElapsedTimer m_timer;
};

// A bar shown when standard error is a terminal.
std::unique_ptr<shell::Progress> terminalBar();

} // namespace cli

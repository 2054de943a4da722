#include "cli/terminal_bar.h"

#include <cstdio>

#include <unistd.h>

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace cli {

namespace {

class TerminalBar final : public shell::Progress {
public:
    explicit TerminalBar(bool shown) : m_shown(shown) {}
    ~TerminalBar() override
    {
        if (m_shown && m_drawn)
            std::fputs("\n", stderr);
    }
    void setCaption(const QString& caption) override
    {
        m_caption = caption;
        draw();
    }
    void setRange(int, int) override {}
    void setValue(int value) override { m_value = value; }
    void log(const QString&) override {}

private:
    void draw()
    {
        // A few redraws a second are plenty.
        if (!m_shown || (m_timer.isValid() && m_timer.elapsed() < 200))
            return;
        m_timer.start();
        const int filled = m_value * 30 / 100;
        const QString bar = u'[' + QString(filled, u'#') + QString(30 - filled, u' ') + u"] "_s;
        std::fprintf(stderr, "\r%s%s\x1b[K", bar.toUtf8().constData(), m_caption.toUtf8().constData());
        std::fflush(stderr);
        m_drawn = true;
    }

    bool m_shown;
    bool m_drawn = false;
    int m_value = 0;
    QString m_caption;
    QElapsedTimer m_timer;
};

} // namespace

std::unique_ptr<shell::Progress> terminalBar()
{
    return std::make_unique<TerminalBar>(isatty(fileno(stderr)) != 0);
}

} // namespace cli

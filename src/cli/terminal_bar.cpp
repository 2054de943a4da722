/*
 * Draws a text progress bar on stderr while shown, redrawing the same line at most once every 200
 * ms. The destructor ends that line if anything was drawn.
 */
#include "cli/terminal_bar.h"

#include <cstdio>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace cli {

TerminalBar::~TerminalBar()
{
    if (m_shown && m_drawn)
        std::fputs("\n", stderr);
}

bool TerminalBar::onTerminal()
{
    return isatty(fileno(stderr)) != 0;
}

void TerminalBar::setCaption(const QString& caption)
{
    m_caption = caption;
    draw();
}

void TerminalBar::draw()
{
    // A few redraws a second are plenty.
    if (!m_shown || (m_timer.isValid() && m_timer.elapsed() < 200))
        return;
    m_timer.start();
    // For example, value 50 fills 15 of the 30 columns with '#'.
    const int filled = m_value * 30 / 100;
    const QString bar = u'[' + QString(filled, u'#') + QString(30 - filled, u' ') + u"] "_s;
    // \r returns to the start of the line, and \x1b[K clears what a longer earlier caption left
    // behind.
    std::fprintf(stderr, "\r%s%s\x1b[K", bar.toUtf8().constData(), m_caption.toUtf8().constData());
    std::fflush(stderr);
    m_drawn = true;
}

std::unique_ptr<shell::Progress> terminalBar()
{
    return std::make_unique<TerminalBar>(TerminalBar::onTerminal());
}

} // namespace cli

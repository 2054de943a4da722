#pragma once

#include <cstdio>

#include "shell/interaction.h"

namespace shell {

// The headless program's user: messages go to standard error; questions are asked
// on the terminal, and without one (or once its input has ended) they fail at once
// instead of waiting or asking again for ever.
class TerminalInteraction : public Interaction {
public:
    TerminalInteraction(std::FILE* in = stdin, std::FILE* out = stderr);

    bool canAsk() const;
    // Verbose: a failed statement is shown whole, as the window's box shows it, and
    // progress logs keep the statements they list. Otherwise both are one line each
    // and statements are left out of the logs.
    void setVerbose(bool verbose) { m_verbose = verbose; }
    bool verbose() const { return m_verbose; }
    // Whether a statement failed (and was reported) during the run.
    bool statementFailed() const { return m_statementFailed; }

    void message(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& prompt,
                                   const QString& initial) override;
    void queryError(const QString& sql, const QString& serverMessage) override;
    QString chooseOpenFile(const QString& filter, const QString& dir) override;
    QString chooseSaveFile(const QString& filter, const QString& dir) override;
    std::unique_ptr<Progress> progress(const QString& caption) override;
    void pump() override {}

private:
    std::optional<QString> readLine(const QString& prompt);
    [[noreturn]] void cannotAsk(const QString& question) const;

    std::FILE* m_in;
    std::FILE* m_out;
    bool m_statementFailed = false;
    bool m_verbose = false;
};

} // namespace shell

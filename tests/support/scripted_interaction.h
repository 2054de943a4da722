#pragma once

#include <deque>
#include <optional>

#include <QStringList>

#include "shell/interaction.h"
#include "support/qt_printers.h"

namespace testing_support {

// Answers for the user from queues and records every text the program showed.
// A question with no answer queued fails the test and gets a safe answer (No, "exit",
// no file), so the test goes on and the other tests still run.
class ScriptedInteraction : public shell::Interaction {
public:
    void answerConfirm(bool yes) { m_confirms.push_back(yes); }
    void answerText(std::optional<QString> text) { m_texts.push_back(std::move(text)); }
    void answerFile(const QString& path) { m_files.push_back(path); }

    // "message: …", "confirm: …", "ask: <title> | <prompt> | <initial>", "queryError: …"
    const QStringList& transcript() const { return m_transcript; }
    // The texts of the questions asked as destructive (they are in the transcript too,
    // as "confirm: …", and are answered from the same queue).
    const QStringList& destructiveQuestions() const { return m_destructive; }
    void clear()
    {
        m_transcript.clear();
        m_destructive.clear();
    }
    bool allAnswersUsed() const { return m_confirms.empty() && m_texts.empty() && m_files.empty(); }

    void message(const QString& text) override;
    bool confirm(const QString& text) override;
    bool confirmDestructive(const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& prompt,
                                   const QString& initial) override;
    void queryError(const QString& sql, const QString& serverMessage) override;
    QString chooseOpenFile(const QString& filter, const QString& dir) override;
    QString chooseSaveFile(const QString& filter, const QString& dir) override;
    std::unique_ptr<shell::Progress> progress(const QString& caption) override;
    void pump() override {}

private:
    void unexpected(const QString& what);

    std::deque<bool> m_confirms;
    std::deque<std::optional<QString>> m_texts;
    std::deque<QString> m_files;
    QStringList m_transcript;
    QStringList m_destructive;
};

} // namespace testing_support

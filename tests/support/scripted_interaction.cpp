/*
 * Answers each question from the front of its queue and appends a prefixed line for every
 * question, message, query error, file dialog and progress event to one transcript. Progress
 * objects hold a reference to that transcript, so they must not outlive this interaction. Both
 * file dialogs take from the same file queue, in call order.
 */
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {

// Writes captions and log lines into the owner's transcript, in order with the questions. Range
// and value are dropped.
class RecordingProgress : public shell::Progress {
public:
    explicit RecordingProgress(QStringList& transcript) : m_transcript(transcript) {}
    void setCaption(const QString& caption) override { m_transcript.append(u"progress: "_s + caption); }
    void setRange(int, int) override {}
    void setValue(int) override {}
    void log(const QString& line) override { m_transcript.append(u"log: "_s + line); }

private:
    QStringList& m_transcript;
};

} // namespace

void ScriptedInteraction::unexpected(const QString& what)
{
    // A failure of this test only: throwing here would cross Qt's event loop from a
    // window's slot and end the whole test program.
    ADD_FAILURE() << "unexpected question: " << what.toStdString();
}

void ScriptedInteraction::message(const QString& text)
{
    m_transcript.append(u"message: "_s + text);
}

bool ScriptedInteraction::confirm(const QString& text)
{
    m_transcript.append(u"confirm: "_s + text);
    // An empty queue counts as an unexpected question, and the answer is No.
    if (m_confirms.empty()) {
        unexpected(u"confirm: "_s + text);
        return false;
    }
    const bool answer = m_confirms.front();
    m_confirms.pop_front();
    return answer;
}

bool ScriptedInteraction::confirmDestructive(const QString& text)
{
    // Kept apart as well, so tests can check which questions were marked destructive.
    m_destructive.append(text);
    return confirm(text);
}

std::optional<QString> ScriptedInteraction::askText(const QString& title, const QString& prompt,
                                                    const QString& initial)
{
    const QString line = u"ask: "_s + title + u" | "_s + prompt + u" | "_s + initial;
    m_transcript.append(line);
    if (m_texts.empty()) {
        unexpected(line);
        // Not Cancel: that gives the default text, which some prompts take or ask again
        // for; "exit" ends every prompt of the program without a value.
        return u"exit"_s;
    }
    // A queued nullopt stands for Cancel and is passed on as nullopt.
    const std::optional<QString> answer = std::move(m_texts.front());
    m_texts.pop_front();
    if (!answer)
        return std::nullopt;
    return *answer;
}

void ScriptedInteraction::queryError(const QString& sql, const QString& serverMessage)
{
    // Uses the same text builder as the program, so the transcript matches what a user would see.
    m_transcript.append(u"queryError: "_s + shell::queryErrorText(sql, serverMessage));
}

QString ScriptedInteraction::chooseOpenFile(const QString& filter, const QString&)
{
    m_transcript.append(u"open file: "_s + filter);
    if (m_files.empty()) {
        unexpected(u"open file: "_s + filter);
        // An empty path stands for a cancelled dialog.
        return {};
    }
    QString f = m_files.front();
    m_files.pop_front();
    return f;
}

QString ScriptedInteraction::chooseSaveFile(const QString& filter, const QString&)
{
    m_transcript.append(u"save file: "_s + filter);
    if (m_files.empty()) {
        unexpected(u"save file: "_s + filter);
        return {};
    }
    QString f = m_files.front();
    m_files.pop_front();
    return f;
}

std::unique_ptr<shell::Progress> ScriptedInteraction::progress(const QString& caption)
{
    auto progress = std::make_unique<RecordingProgress>(m_transcript);
    // Setting the caption here puts "progress: <caption>" in the transcript as soon as the
    // progress is made.
    progress->setCaption(caption);
    return progress;
}

} // namespace testing_support

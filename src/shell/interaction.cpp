/*
 * Implements the plain helpers built on an Interaction: a text prompt that falls back on cancel,
 * the text of the "Error in Query" message, and a capped newest-first log. It also makes each
 * user-facing method of HelperThreadInteraction throw NeedsOwnThread, so work started on a helper
 * thread stops and can be done again on the command's own thread.
 */
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace shell {

QString inputBox(Interaction& io, const QString& title, const QString& prompt,
                 const QString& initial)
{
    return io.askText(title, prompt, initial).value_or(initial);
}

QString queryErrorText(const QString& sql, const QString& serverMessage)
{
    return u"Error in Query: \r\r"_s + sql + u"\r\r"_s + u"SQL Return Message: "_s
        + u"\r\r"_s + serverMessage;
}

void AddMemoLine(QStringList& log, const QString& text)
{
    // Newest lines sit at the front, so trimming from the end drops the oldest; the 101st line
    // causes exactly one removal.
    log.prepend(text);
    while (log.size() > 100)
        log.removeLast();
}

namespace {

// Marked noreturn so the overrides that return a value can end on this call without a return
// statement.
[[noreturn]] void needsOwnThread(const char* what)
{
    throw NeedsOwnThread(std::string("a helper thread cannot ") + what);
}

} // namespace

void HelperThreadInteraction::message(const QString&)
{
    needsOwnThread("show a message");
}

bool HelperThreadInteraction::confirm(const QString&)
{
    needsOwnThread("ask a question");
}

std::optional<QString> HelperThreadInteraction::askText(const QString&, const QString&, const QString&)
{
    needsOwnThread("ask for a text");
}

void HelperThreadInteraction::queryError(const QString&, const QString&)
{
    needsOwnThread("report a failed statement");
}

QString HelperThreadInteraction::chooseOpenFile(const QString&, const QString&)
{
    needsOwnThread("choose a file");
}

QString HelperThreadInteraction::chooseSaveFile(const QString&, const QString&)
{
    needsOwnThread("choose a file");
}

std::unique_ptr<Progress> HelperThreadInteraction::progress(const QString&)
{
    needsOwnThread("show progress");
}

} // namespace shell

#pragma once

#include <memory>
#include <optional>
#include <stdexcept>

#include <QString>
#include <QStringList>

// Everything the program asks or tells the user goes through here, so core code
// never opens a window and tests can answer for the user.
namespace shell {

// A progress window with a gauge and a log.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
    virtual void log(const QString& line) = 0;
};

// Raised when a question cannot be put to anybody (no terminal, or a test that did
// not expect it). Loops that ask again on an empty answer would otherwise never end.
class InteractionUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Interaction {
public:
    virtual ~Interaction() = default;

    virtual void message(const QString& text) = 0;                   // OK box
    virtual bool confirm(const QString& text) = 0;                   // Yes/No
    // A Yes/No whose Yes deletes or overwrites what cannot be got back: a window
    // offers No as the default, so a stray Enter keeps the data.
    virtual bool confirmDestructive(const QString& text) { return confirm(text); }
    // nullopt = cancelled; inputBox() turns a cancel into the initial text.
    virtual std::optional<QString> askText(const QString& title, const QString& prompt,
                                           const QString& initial) = 0;
    // The "Error in Query" box; text is the whole message as built by queryErrorText().
    virtual void queryError(const QString& sql, const QString& serverMessage) = 0;
    virtual QString chooseOpenFile(const QString& filter, const QString& dir) = 0;
    virtual QString chooseSaveFile(const QString& filter, const QString& dir) = 0;
    virtual std::unique_ptr<Progress> progress(const QString& caption) = 0;
    virtual void pump() = 0;                                         // process pending events
};

// Passes everything on to another interaction; a decorator overrides what it changes.
class ForwardingInteraction : public Interaction {
public:
    explicit ForwardingInteraction(Interaction& inner) : m_inner(inner) {}

    void message(const QString& text) override { m_inner.message(text); }
    bool confirm(const QString& text) override { return m_inner.confirm(text); }
    // A decorator that answers confirm() itself answers this too where it matters.
    bool confirmDestructive(const QString& text) override { return m_inner.confirmDestructive(text); }
    std::optional<QString> askText(const QString& title, const QString& prompt, const QString& initial) override
    {
        return m_inner.askText(title, prompt, initial);
    }
    void queryError(const QString& sql, const QString& serverMessage) override
    {
        m_inner.queryError(sql, serverMessage);
    }
    QString chooseOpenFile(const QString& filter, const QString& dir) override
    {
        return m_inner.chooseOpenFile(filter, dir);
    }
    QString chooseSaveFile(const QString& filter, const QString& dir) override
    {
        return m_inner.chooseSaveFile(filter, dir);
    }
    std::unique_ptr<Progress> progress(const QString& caption) override { return m_inner.progress(caption); }
    void pump() override { m_inner.pump(); }

protected:
    Interaction& inner() { return m_inner; }

private:
    Interaction& m_inner;
};

// Raised on a helper thread by work that needs what only the thread running the
// command has: the user, or the database session. That work is done again there.
class NeedsOwnThread : public InteractionUnavailable {
public:
    using InteractionUnavailable::InteractionUnavailable;
};

// For work on a helper thread: pump() does nothing, and anything that would tell or
// ask the user raises NeedsOwnThread.
class HelperThreadInteraction final : public Interaction {
public:
    void message(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& prompt, const QString& initial) override;
    void queryError(const QString& sql, const QString& serverMessage) override;
    QString chooseOpenFile(const QString& filter, const QString& dir) override;
    QString chooseSaveFile(const QString& filter, const QString& dir) override;
    std::unique_ptr<Progress> progress(const QString& caption) override;
    void pump() override {}
};

// Asks for a text; Cancel gives back the initial text, so the caller sees no change.
QString inputBox(Interaction& io, const QString& title, const QString& prompt,
                 const QString& initial);

// Puts text at the top of a progress log and keeps the newest 100 lines.
void AddMemoLine(QStringList& log, const QString& text);

// "Error in Query: \r\r<sql>\r\rSQL Return Message: \r\r<message>"
QString queryErrorText(const QString& sql, const QString& serverMessage);

} // namespace shell

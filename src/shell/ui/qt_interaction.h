#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/interaction.h"

namespace shell {

// Message boxes, input boxes, file dialogs and progress windows on top of a parent.
class QtInteraction : public Interaction {
public:
    explicit QtInteraction(QWidget* parent = nullptr);
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text) override;
    bool confirm(const QString& text) override;
    bool confirmDestructive(const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& prompt,
                                   const QString& initial) override;
    void queryError(const QString& sql, const QString& serverMessage) override;
    QString chooseOpenFile(const QString& filter, const QString& dir) override;
    QString chooseSaveFile(const QString& filter, const QString& dir) override;
    std::unique_ptr<Progress> progress(const QString& caption) override;
    void pump() override;

private:
    QPointer<QWidget> m_parent;
};

// Message texts use CR as their line break; Qt's boxes want LF.
QString displayText(const QString& text);

} // namespace shell

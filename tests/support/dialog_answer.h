#pragma once

#include <functional>

#include <QTimer>
#include <QWidget>

namespace testing_support {

// Acts on a modal dialog as soon as it is shown, for as long as this object lives.
// The test fails when no such dialog comes within a few seconds; a dialog the action
// leaves open is rejected, so the window's exec() returns.
class ModalAnswer {
public:
    // act returns false for a modal widget that is not the expected dialog.
    ModalAnswer(const char* what, std::function<bool(QWidget&)> act);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

private:
    const char* m_what;
    std::function<bool(QWidget&)> m_act;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_shown = false;
};

template <class Dialog>
class DialogAnswer : public ModalAnswer {
public:
    explicit DialogAnswer(std::function<void(Dialog&)> act)
        : ModalAnswer(Dialog::staticMetaObject.className(), [act = std::move(act)](QWidget& widget) {
              auto* dialog = qobject_cast<Dialog*>(&widget);
              if (dialog)
                  act(*dialog);
              return dialog != nullptr;
          })
    {
    }
};

} // namespace testing_support

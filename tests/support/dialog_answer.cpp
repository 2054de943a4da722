/*
 * Polls every 10 ms for the active modal widget and hands it to the action. The first widget the
 * action accepts ends the polling.
 */
#include "support/dialog_answer.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace testing_support {

ModalAnswer::ModalAnswer(const char* what, std::function<bool(QWidget&)> act) : m_what(what), m_act(std::move(act))
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !m_act(*modal)) {
            // 500 ticks of 10 ms give about five seconds before the test fails.
            if (++m_ticks > 500) {
                m_timer.stop();
                ADD_FAILURE() << "no " << m_what << " was shown";
            }
            return;
        }
        m_timer.stop();
        m_shown = true;
        // Rejecting a dialog the action left open makes the caller's exec() return.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
    m_timer.start();
}

ModalAnswer::~ModalAnswer()
{
    EXPECT_TRUE(m_shown) << "a " << m_what << " was expected";
}

} // namespace testing_support

/*
 * Checks that QtInteraction's question box shows the question with its CR turned into a line feed,
 * and that Enter picks the box's default button: Yes for confirm, No for confirmDestructive. A
 * DialogAnswer records the box's text and default button, then presses Enter on it.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "shell/ui/qt_interaction.h"
#include "support/dialog_answer.h"

using namespace Qt::StringLiterals;

namespace {

// Enter on a question takes its default button: Yes for an ordinary question, No for
// one whose Yes deletes.
TEST(QtInteractionTest, EnterAnswersYesToAQuestionAndNoToADestructiveOne)
{
    shell::QtInteraction io;
    const struct {
        bool destructive;
        QMessageBox::StandardButton defaultButton;
    } cases[] = {{false, QMessageBox::Yes}, {true, QMessageBox::No}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destructive ? "destructive" : "ordinary");
        QString shownText;
        QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
        bool answer = !c.destructive;
        {
            // The answerer's scope ends before the checks, so its destructor has already failed
            // the test if no box came.
            testing_support::DialogAnswer<QMessageBox> enter([&](QMessageBox& box) {
                shownText = box.text();
                // defaultButton() gives a widget, and standardButton() maps it back to the enum
                // that the case holds.
                shownDefault = box.standardButton(box.defaultButton());
                QTest::keyClick(&box, Qt::Key_Return);
            });
            const QString question = u"Truncate DB laptop_adatbazis?\r55 products will be deleted."_s;
            answer = c.destructive ? io.confirmDestructive(question) : io.confirm(question);
        }
        EXPECT_EQ(shownText, u"Truncate DB laptop_adatbazis?\n55 products will be deleted."_s);
        EXPECT_EQ(shownDefault, c.defaultButton);
        EXPECT_EQ(answer, !c.destructive);
    }
}

} // namespace

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "export/ui/export_progress_window.h"
#include "support/scripted_interaction.h"

using namespace Qt::StringLiterals;

namespace {

// The custom-field file's window keeps the default font in its log; the others log
// in 8 points.
TEST(ExportProgressWindows, OnlyTheCustomFieldWindowLogsInTheDefaultFont)
{
    testing_support::ScriptedInteraction inner;
    QWidget owner;
    exporting::ExportWindowInteraction io(inner, &owner);
    {
        const auto progress = io.progress(u":: CUSTOM FIELDS EXPORT :: Progress windows (Site HU)"_s);
        const exporting::ExportProgressWindow* window = io.currentWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->logView()->font(), window->font());
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    }
    const auto progress = io.progress(u":: GENERATE :: Progress windows (Type: Related Products :: Site: HU)"_s);
    const exporting::ExportProgressWindow* window = io.currentWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->logView()->font().pointSize(), 8);
    EXPECT_NE(window->logView()->font(), window->font());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
}

// Cancel is offered only where the run reads it; a press is kept for the run, and the
// windows that follow show it taken.
TEST(ExportProgressWindows, CancelIsOfferedWhereTheRunReadsItAndAPressIsKept)
{
    testing_support::ScriptedInteraction inner;
    QWidget owner;
    exporting::ExportWindowInteraction plain(inner, &owner);
    {
        const auto progress = plain.progress(u":: EXPORT :: Progress windows (Site HU)"_s);
        ASSERT_NE(plain.currentWindow(), nullptr);
        EXPECT_TRUE(plain.currentWindow()->cancelButton()->isHidden());
    }

    exporting::ExportWindowInteraction io(inner, &owner);
    io.offerCancel();
    {
        const auto progress = io.progress(u":: EXPORT :: Progress windows (Site HU)"_s);
        ASSERT_NE(io.currentWindow(), nullptr);
        QPushButton* cancel = io.currentWindow()->cancelButton();
        ASSERT_TRUE(cancel->isVisible());
        EXPECT_FALSE(io.cancelRequested());
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(io.cancelRequested());
        EXPECT_FALSE(cancel->isEnabled());
    }
    const auto next = io.progress(u":: GENERATE :: Progress windows (Type: Related Products :: Site: HU)"_s);
    ASSERT_NE(io.currentWindow(), nullptr);
    EXPECT_TRUE(io.cancelRequested());
    EXPECT_FALSE(io.currentWindow()->cancelButton()->isEnabled());
}

} // namespace

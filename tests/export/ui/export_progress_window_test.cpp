#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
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

// The files of a pass report at once: one window shows them all, with the first file's
// caption and gauge, and closes when the last of them ends.
TEST(ExportProgressWindows, FilesMadeTogetherShareOneWindow)
{
    testing_support::ScriptedInteraction inner;
    QWidget owner;
    exporting::ExportWindowInteraction io(inner, &owner);
    auto products = io.progress(u":: EXPORT :: Progress windows (Site HU)"_s);
    QPointer<exporting::ExportProgressWindow> window = io.currentWindow();
    ASSERT_NE(window, nullptr);
    auto feed = io.progress(u":: EXPORT :: Progress windows (Type: ARUKERESO :: Site: HU)"_s);
    EXPECT_EQ(io.currentWindow(), window.data());
    products->setValue(40);
    feed->setValue(90);
    feed->setCaption(u"feed"_s);
    products->log(u"Exporting product With ID: 7"_s);
    feed->log(u"Exporting To arukereso product With ID: 7"_s);
    EXPECT_EQ(window->windowTitle(), u":: EXPORT :: Progress windows (Site HU)"_s);
    EXPECT_EQ(window->gauge()->value(), 40);
    EXPECT_TRUE(window->logView()->toPlainText().contains(u"arukereso product With ID: 7"_s));
    products.reset();
    EXPECT_TRUE(window->isVisible());
    feed.reset();
    EXPECT_FALSE(window->isVisible());
    // The next file alone gets a window of its own.
    const auto next = io.progress(u":: EXPORT :: Progress windows (Type: GRANDO :: Site: HU)"_s);
    EXPECT_NE(io.currentWindow(), window.data());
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

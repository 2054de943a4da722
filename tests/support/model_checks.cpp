#include "support/model_checks.h"

#include <cstring>
#include <mutex>

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

// The checker tells a broken rule as a warning of its own category; every other
// message goes on to the handler that was there before.
std::mutex handlerLock;
int checkersAlive = 0;
QtMessageHandler previousHandler = nullptr;

void failOnModelWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && context.category && std::strcmp(context.category, "qt.modeltest") == 0) {
        ADD_FAILURE() << "item model check: " << text.toStdString();
        return;
    }
    previousHandler(type, context, text);
}

} // namespace

ModelChecks::ModelChecks(QAbstractItemModel* model)
{
    {
        const std::lock_guard guard(handlerLock);
        if (checkersAlive++ == 0)
            previousHandler = qInstallMessageHandler(failOnModelWarning);
    }
    m_tester = std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelChecks::~ModelChecks()
{
    m_tester.reset();
    const std::lock_guard guard(handlerLock);
    if (--checkersAlive == 0)
        qInstallMessageHandler(previousHandler);
}

} // namespace testing_support

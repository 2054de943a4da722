#pragma once

#include <memory>

class QAbstractItemModel;
class QAbstractItemModelTester;

namespace testing_support {

// Runs Qt's item model checks over a model from now until this goes: at once, then after
// every change the model signals. Each broken rule fails the running test in the
// checker's words.
class ModelChecks {
public:
    explicit ModelChecks(QAbstractItemModel* model);
    ~ModelChecks();
    ModelChecks(const ModelChecks&) = delete;
    ModelChecks& operator=(const ModelChecks&) = delete;

private:
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace testing_support

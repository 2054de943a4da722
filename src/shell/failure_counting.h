#pragma once

#include "shell/interaction.h"

namespace shell {

// Passes everything on and counts the failed statements, so that a command can leave
// out what it built on a failed read.
class FailureCountingInteraction final : public ForwardingInteraction {
public:
    using ForwardingInteraction::ForwardingInteraction;
    int failures() const { return m_failures; }
    void queryError(const QString& sql, const QString& serverMessage) override
    {
        ++m_failures;
        ForwardingInteraction::queryError(sql, serverMessage);
    }

private:
    int m_failures = 0;
};

} // namespace shell

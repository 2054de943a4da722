#pragma once

#include <QString>
#include <QStringList>

namespace shell {
class Interaction;
class Progress;
} // namespace shell

// The outside program that turns the Olcsóbbat workbook into the service's own format.
// What it reads and writes is its own business; we start it, wait and tell the outcome.
namespace exporting {

// The program's name beside the executable.
QString converterProgramName();
// Where the converter is looked for when the run names none: VARNOKA_CONVERTER when
// set, otherwise beside the executable.
QString defaultConverterPath();

struct ConverterOutcome {
    enum Kind { Done, Missing, NotStarted, Failed, Abandoned } kind = Done;
    QString message; // what went wrong, for the user; empty when Done
};

// Starts program with the arguments (no shell in between) and waits for it, keeping the
// window alive through the interaction's pump; gives up waiting when the application
// is closing. A program that does not exist, cannot be started, crashes or ends with a
// non-zero code is told in the outcome.
ConverterOutcome runConverter(const QString& program, const QStringList& arguments, shell::Interaction& io);

} // namespace exporting

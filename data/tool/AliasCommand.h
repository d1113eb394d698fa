// The commands of brodex-alias, apart from main() so that they read as a list of steps.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace data::tool {

enum ExitCode { kOk = 0, kFailure = 1, kWrongUse = 2 };

// `arguments` without the program name.
int RunAliasCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

extern const char* const kUsageText;

}  // namespace data::tool

// SQLite database files for tests, made the way the user's own files are: by running a script.
#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// Runs the script on the database file at `path`, creating the file when it is missing.
// Fails with the engine's message when the file cannot be opened or a statement fails:
// ASSERT_TRUE(MakeSqliteFile(path, script)).
::testing::AssertionResult MakeSqliteFile(const QString& path, const QByteArray& script);

}  // namespace testsupport

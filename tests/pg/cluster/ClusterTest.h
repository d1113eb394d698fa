// The base of the cluster tests: fails (never skips) when the cluster could not be started on a
// machine that has the server binaries.
#pragma once

#include "ClusterServer.h"

#include "data/Exceptions.h"
#include "data/RowStore.h"
#include "support/ServerProcess.h"

#include <QString>
#include <ostream>
#include <string>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Failure output shows QString values as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class ClusterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (clustertest::Cluster().primaryPort == 0) {
      if (testsupport::ServerBinariesPresent())
        FAIL() << "the test cluster did not start";
      GTEST_SKIP() << "no PostgreSQL server binaries on this machine";
    }
  }
  static const clustertest::ClusterInfo& Cluster() { return clustertest::Cluster(); }

  // The first field of the first row of a result set read through the driver.
  static QByteArray Scalar(data::Connection& connection, const QByteArray& sql) {
    auto cursor = connection.OpenCursor(sql);
    if (!cursor) return "(no result set)";
    data::RowStore rows(static_cast<int>(cursor->Columns().size()));
    cursor->Fetch(rows, 1);
    return rows.RowCount() > 0 ? rows.Value(0, 0).toByteArray() : "(no rows)";
  }

  // The engine's message of a failing call, or "succeeded".
  template <typename Call>
  static std::string Failure(Call call) {
    try {
      call();
    } catch (const data::Exception& error) {
      return error.Message.toStdString();
    }
    return "succeeded";
  }
};

// A closed result's row blocks stay for the next result and go back to the system after an
// idle moment, or at once when the system asks for memory: the store's own count and the
// process's resident size both show it.
#include "SqliteFixture.h"

#include "data/IdleGiveBack.h"
#include "data/MemoryPressure.h"
#include "data/TQuery.h"
#include "support/ResidentMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <chrono>
#include <cstdio>
#include <sys/utsname.h>
#include <unistd.h>

namespace data {
namespace {

using namespace std::chrono_literals;
using testing::SqliteFixture;

constexpr std::int64_t kMiB = 1 << 20;

// 40,000 rows of 1,000 bytes: about 40 MiB in the row store.
const char* kBig = R"sql(
CREATE TABLE big (id INTEGER, body TEXT);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000)
INSERT INTO big SELECT i, printf('%01000d', i) FROM n;
)sql";

using testsupport::ResidentBytes;

void RunEventsFor(std::chrono::milliseconds time) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < time.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class KeptRowsMemory : public SqliteFixture {
 protected:
  void SetUp() override {
    SqliteFixture::SetUp();
    IdleGiveBack::SetDelay(300ms);
    query_.DatabaseName = MakeDatabase("big", kBig);
    query_.SQL.Add("SELECT id, body FROM big");
  }
  void TearDown() override {
    IdleGiveBack::SetDelay(30s);
    SqliteFixture::TearDown();
  }
  void ReadAll() {
    query_.Open();
    query_.Last();
    ASSERT_EQ(query_.FetchedCount(), 40000);
  }
  TQuery query_;
};

TEST_F(KeptRowsMemory, ClosedRowsGoBackAfterTheIdleMoment) {
  ReadAll();
  query_.Close();
  const std::int64_t closed = ResidentBytes();
  EXPECT_GT(query_.Rows().KeptBeyondSmall(), 30 * kMiB) << "the closed result's blocks were not kept";

  RunEventsFor(1000ms);
  EXPECT_EQ(query_.Rows().KeptBeyondSmall(), 0) << "the kept blocks outlived the idle moment";
  EXPECT_LT(ResidentBytes(), closed - 30 * kMiB) << "resident memory did not go down";
}

TEST_F(KeptRowsMemory, AResultOpenedInTheIdleMomentKeepsTheBlocks) {
  ReadAll();
  query_.Close();
  RunEventsFor(100ms);
  ReadAll();  // fills the kept blocks in place
  RunEventsFor(600ms);
  EXPECT_GT(query_.Rows().KeptBeyondSmall(), 30 * kMiB) << "an open result's blocks were given back";
  EXPECT_EQ(query_.Fields(1)->AsString(), QByteArray(995, '0') + "40000")
      << "the last row read after the blocks were reused";
}

TEST_F(KeptRowsMemory, ClosedRowsGoBackWhenTheSystemAsks) {
  IdleGiveBack::SetDelay(30s);
  TQuery open;
  open.DatabaseName = query_.DatabaseName;
  open.SQL.Add("SELECT id, body FROM big");
  open.Open();
  open.Last();
  ReadAll();
  query_.Close();
  const std::int64_t closed = ResidentBytes();

  IdleGiveBack::SystemAsks();
  EXPECT_EQ(query_.Rows().KeptBeyondSmall(), 0) << "the closed result kept its blocks";
  EXPECT_LT(ResidentBytes(), closed - 30 * kMiB) << "resident memory did not go down";
  EXPECT_GT(open.Rows().KeptBeyondSmall(), 30 * kMiB) << "an open result's blocks were given back";
  EXPECT_EQ(open.Fields(1)->AsString(), QByteArray(995, '0') + "40000");
}

// Whether this process may set a trigger at all: a kernel with pressure stall information, and
// privileges or a kernel from 6.4 on, which takes unprivileged triggers.
bool TriggersAllowed() {
  if (!QFile::exists("/proc/pressure/memory")) return false;
  utsname system{};
  ::uname(&system);
  int major = 0, minor = 0;
  std::sscanf(system.release, "%d.%d", &major, &minor);
  return ::geteuid() == 0 || major > 6 || (major == 6 && minor >= 4);
}

// The kernel takes the trigger (a refused text or window would leave pressure unwatched).
TEST(MemoryPressure, TheKernelTakesTheTrigger) {
  if (!TriggersAllowed()) GTEST_SKIP() << "this process may not watch memory pressure here";
  QObject owner;
  EXPECT_TRUE(WatchMemoryPressure(&owner, [] {}));
}

}  // namespace
}  // namespace data

// The layers of the source tree: each folder includes headers only from the folders its layer
// may use. The windows stand on the platform layers, forms/ on data/ (the grid) and
// reporting/ (the preview goes through the one dialog
// provider); data/, reporting/ and hexdump/ stand alone; each engine's driver under data/
// stands on the core only, and only it includes its engine's headers; the results and
// structure windows do not include each other or start-up, which wires them together. Test
// doubles (tests/support) reach no folder of the program. The build refuses most of these on
// its own (each library sees only the headers of what it links); this reads the sources, so a
// relative include is caught too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The engines' own headers, named as the folders "sqlite3", "libpq" and "mariadb" (the
// connector's) in the table.
const std::map<std::string, std::string>& EngineHeaders() {
  static const std::map<std::string, std::string> engines = {
      {"sqlite3.h", "sqlite3"},      {"sqlite3ext.h", "sqlite3"},
      {"libpq-fe.h", "libpq"},       {"libpq-events.h", "libpq"},
      {"postgres_ext.h", "libpq"},
      {"mysql.h", "mariadb"},        {"mariadb/mysql.h", "mariadb"},
      {"errmsg.h", "mariadb"},       {"mysqld_error.h", "mariadb"},
  };
  return engines;
}

// Folder (from the source root) -> the folders whose headers its files may include. A file
// follows the longest folder that contains it.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
  static const std::map<std::string, std::set<std::string>> allowed = {
      {"data", {"data"}},
      {"data/sqlite", {"data/sqlite", "data", "sqlite3"}},
      {"data/postgres", {"data/postgres", "data", "libpq"}},
      {"data/mariadb", {"data/mariadb", "data", "mariadb"}},
      {"data/drivers", {"data/drivers", "data", "data/sqlite", "data/postgres", "data/mariadb"}},
      // The alias tool makes new SQLite files for the aliases it adds; its main registers the
      // drivers, as the program's does.
      {"data/tool", {"data/tool", "data", "data/sqlite", "data/drivers"}},
      {"userfiles", {"userfiles", "data", "data/sqlite"}},
      {"reporting", {"reporting"}},
      {"hexdump", {"hexdump"}},
      {"forms", {"forms", "data", "reporting"}},
      {"results", {"results", "forms", "data", "hexdump"}},
      {"structure", {"structure", "forms", "data", "reporting"}},
      {"worksheet", {"worksheet", "forms", "userfiles", "data", "reporting"}},
      // The program's main registers the drivers (data/drivers/), and only it.
      {"app", {"app", "results", "structure", "worksheet", "forms", "userfiles", "data", "data/drivers",
               "reporting", "hexdump"}},
  };
  return allowed;
}

// The folders an include can name: the layers above, and tests/support as "support/".
bool IsProjectFolder(const std::string& folder) {
  return folder == "support" || AllowedIncludes().count(folder) > 0;
}

// The project folder an include names (the longest one holding it), "sqlite3" or "libpq" for
// an engine's header, or "" for another header of the system or a library. `fileFolder` is the
// including file's folder from the source root: a relative include ("../app/x.h", "x.h")
// resolves against it.
std::string IncludedFolder(const std::string& fileFolder, const std::string& header) {
  if (const auto engine = EngineHeaders().find(header); engine != EngineHeaders().end())
    return engine->second;
  fs::path path(header);
  if (!path.has_parent_path()) return "";  // the folder's own header, or a system one
  // A quoted include is looked for beside the including file first: "sqlite/x.h" in data/
  // names data/sqlite/.
  if (header.rfind("./", 0) == 0 || header.rfind("../", 0) == 0 ||
      !IsProjectFolder(path.begin()->string()))
    path = (fs::path(fileFolder) / header).lexically_normal();
  std::string folder;
  std::string longest;
  for (const fs::path& part : path.parent_path()) {
    folder += (folder.empty() ? "" : "/") + part.string();
    if (IsProjectFolder(folder)) longest = folder;
  }
  return longest;
}

// The rule that governs a file in `fileFolder`: the longest table entry containing it.
const std::set<std::string>* RuleFor(const std::string& fileFolder) {
  const std::set<std::string>* rule = nullptr;
  std::size_t matched = 0;
  for (const auto& [folder, allowed] : AllowedIncludes()) {
    const bool inside = fileFolder == folder || fileFolder.rfind(folder + "/", 0) == 0;
    if (inside && folder.size() > matched) {
      rule = &allowed;
      matched = folder.size();
    }
  }
  return rule;
}

// A violation's text for a file at `fileFolder` including `header`; "" when allowed.
std::string Judge(const std::string& fileFolder, const std::string& header) {
  const std::string folder = IncludedFolder(fileFolder, header);
  const std::set<std::string>* rule = RuleFor(fileFolder);
  if (folder.empty() || rule == nullptr || rule->count(folder) > 0) return "";
  return "includes " + header + " (" + fileFolder + "/ may not use " + folder + "/)";
}

std::vector<std::string> IncludesOf(const fs::path& file) {
  static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<std::string> headers;
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  while (std::getline(in, line))
    if (std::regex_search(line, match, include)) headers.push_back(match[1]);
  return headers;
}

struct Scan {
  std::vector<std::string> violations;
  std::map<std::string, int> filesPerFolder;  // by top folder, to show the scan saw them
};

Scan ScanSourceTree(const fs::path& root) {
  Scan scan;
  for (const auto& [folder, allowed] : AllowedIncludes()) {
    if (folder.find('/') != std::string::npos || !fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      ++scan.filesPerFolder[folder];
      const std::string fileFolder =
          entry.path().parent_path().lexically_relative(root).generic_string();
      for (const std::string& header : IncludesOf(entry.path())) {
        const std::string why = Judge(fileFolder, header);
        if (!why.empty())
          scan.violations.push_back(entry.path().lexically_relative(root).generic_string() + " " +
                                    why);
      }
    }
  }
  return scan;
}

TEST(IncludeRules, JudgeEachIncludeByItsFolderAndTheIncludingLayer) {
  struct Case {
    const char* fileFolder;
    const char* header;
    bool allowed;
  };
  const Case cases[] = {
      {"results", "app/frmMain.h", false},        // a window reaching up into start-up
      {"structure", "app/Startup.h", false},
      {"results", "structure/frmTables.h", false},  // windows do not include each other
      {"structure", "results/frmOutput.h", false},
      {"worksheet", "results/frmOutput.h", false},
      {"worksheet", "app/frmMain.h", false},
      {"results", "worksheet/frmWorksheet.h", false},
      {"worksheet", "userfiles/StatementHistory.h", true},  // it records its runs too
      {"data", "forms/TForm.h", false},            // the engine knows no widgets
      {"data", "reporting/Report.h", false},
      {"reporting", "data/TQuery.h", false},       // the report engine stands alone
      {"hexdump", "forms/TForm.h", false},         // so does the hex dump
      {"forms", "results/frmOutput.h", false},     // the platform glue knows no window
      {"forms", "../app/Startup.h", false},        // a relative path is no way round
      {"forms", "support/RecordingDialogs.h", false},  // test doubles stay out of the program
      {"app", "support/RecordingDialogs.h", false},
      {"data", "data/sqlite/SqliteHandle.h", false},   // the core knows no engine's driver
      {"data", "data/postgres/PostgresLink.h", false},
      {"data", "sqlite/SqliteHandle.h", false},        // nor by a path of its own folder
      {"data/sqlite", "data/postgres/PostgresTypes.h", false},  // drivers stand apart
      {"data/postgres", "data/sqlite/SqliteHandle.h", false},
      {"data/drivers", "data/sqlite/SqliteDriver.h", true},     // the registry knows both
      {"data/drivers", "data/postgres/PostgresDriver.h", true},
      {"data/sqlite", "data/TDataSet.h", true},
      {"data", "data/drivers/RegisterDrivers.h", false},  // the core is given its drivers
      {"data/sqlite", "data/drivers/RegisterDrivers.h", false},
      {"forms", "data/drivers/RegisterDrivers.h", false},
      {"app", "data/drivers/RegisterDrivers.h", true},    // the program's main registers them
      {"data/tool", "data/drivers/RegisterDrivers.h", true},
      {"forms", "data/sqlite/SqliteHandle.h", false},  // nor does anything above the core
      {"app", "data/postgres/PostgresLink.h", false},
      {"data", "userfiles/StatementHistory.h", false},  // the user's files sit above the data
      {"forms", "userfiles/StatementHistory.h", false},  // the history is the main window's own
      {"userfiles", "data/sqlite/SqliteHandle.h", true},  // the history is a SQLite file
      {"userfiles", "forms/TForm.h", false},
      {"results", "hexdump/HexDump.h", true},
      {"results", "results/BlobTextView.h", true},
      {"structure", "reporting/Report.h", true},
      {"forms", "data/TDataSource.h", true},
      {"forms", "reporting/Preview.h", true},
      {"app", "structure/frmTables.h", true},      // start-up wires the windows
      {"data/tool", "data/AliasRegistry.h", true},
      {"data/tool", "forms/TForm.h", false},       // a subfolder follows its folder
      {"hexdump", "QWidget", true},                // system and library headers are free
      {"data", "sqlite3.h", false},                // engine headers: their drivers' alone
      {"data", "libpq-fe.h", false},
      {"userfiles", "sqlite3.h", false},
      {"app", "libpq-fe.h", false},
      {"data/sqlite", "sqlite3.h", true},
      {"data/postgres", "libpq-fe.h", true},
      {"data/sqlite", "libpq-fe.h", false},
      {"data/mariadb", "mysql.h", true},
      {"data/postgres", "mysql.h", false},
      {"app", "mariadb/mysql.h", false},
      {"data", "errmsg.h", false},
      {"data/drivers", "data/mariadb/MariadbDriver.h", true},
      {"data/postgres", "data/mariadb/MariadbLink.h", false},
      {"results", "HexDump.h", true},              // a bare name is the folder's own
  };
  for (const Case& c : cases) {
    const std::string why = Judge(c.fileFolder, c.header);
    EXPECT_EQ(why.empty(), c.allowed) << c.fileFolder << " including " << c.header << ": " << why;
  }
}

TEST(IncludeRules, SourceTreeKeepsItsLayers) {
  const Scan scan = ScanSourceTree(BRODEX_SOURCE_DIR);
  // Every top folder of the table was read, so a wrong root cannot pass for a clean tree.
  for (const auto& [folder, allowed] : AllowedIncludes()) {
    if (folder.find('/') == std::string::npos) {
      EXPECT_GT(scan.filesPerFolder.count(folder) ? scan.filesPerFolder.at(folder) : 0, 0)
          << folder;
    }
  }
  std::string report;
  for (const std::string& violation : scan.violations) report += "\n  " + violation;
  EXPECT_TRUE(scan.violations.empty()) << "includes across the layers:" << report;
}

}  // namespace

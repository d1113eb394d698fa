// An exclusive advisory lock (flock) on a small lock file, held for the life of the object.
// Processes that change the same file take the lock first, so a read-modify-write of one
// never interleaves with another's and no change is lost.
#pragma once

#include <QByteArray>
#include <memory>

namespace data {

class FileLock {
 public:
  // Creates the lock file (mode 0600) when needed and waits for the lock.
  // Raises EFCreateError "Cannot create file %s" when the lock file cannot be opened.
  explicit FileLock(const QByteArray& lockFile);
  // The lock when nobody holds it, else nullptr at once. Raises as the constructor does.
  static std::unique_ptr<FileLock> TryTake(const QByteArray& lockFile);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  enum class Wait { Yes, No };
  FileLock(const QByteArray& lockFile, Wait wait);
  bool held_ = false;
  int fd_ = -1;
};

}  // namespace data

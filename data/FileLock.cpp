/*
 * Opens or creates the lock file and takes an exclusive flock on it, either waiting for it or not.
 * TryTake uses the non-waiting form and discards the object when another holder has the lock. The
 * descriptor stays open for the object's life, and the destructor closes it.
 */
#include "data/FileLock.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace data {

FileLock::FileLock(const QByteArray& lockFile) : FileLock(lockFile, Wait::Yes) {}

FileLock::FileLock(const QByteArray& lockFile, Wait wait) {
  fd_ = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0)
    throw EFCreateError(CannotCreateFile(FileNameFromBytes(lockFile)));
  const int operation = wait == Wait::Yes ? LOCK_EX : LOCK_EX | LOCK_NB;
  // A signal that interrupts the wait (EINTR) only retries the call and is not taken as a failure.
  while (::flock(fd_, operation) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return;  // held elsewhere: TryTake answers nullptr
    ::close(fd_);
    throw EFCreateError(CannotCreateFile(FileNameFromBytes(lockFile)));
  }
  held_ = true;
}

std::unique_ptr<FileLock> FileLock::TryTake(const QByteArray& lockFile) {
  std::unique_ptr<FileLock> lock(new FileLock(lockFile, Wait::No));
  // A busy lock still left the file open, so reset closes it through the destructor.
  if (!lock->held_) lock.reset();
  return lock;
}

FileLock::~FileLock() {
  ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace data

#include "data/FileLock.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace data {

FileLock::FileLock(const QByteArray& lockFile) {
  fd_ = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0)
    throw EFCreateError(CannotCreateFile(FileNameFromBytes(lockFile)));
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    throw EFCreateError(CannotCreateFile(FileNameFromBytes(lockFile)));
  }
}

FileLock::~FileLock() {
  ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace data

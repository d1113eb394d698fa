// The message-carrying failure family. Every failure the program reports is one of these;
// the windows catch `Exception` and show `Message`.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace data {

class Exception : public std::exception {
 public:
  explicit Exception(QString message) : Message(std::move(message)), utf8_(Message.toUtf8()) {}
  const char* what() const noexcept override { return utf8_.constData(); }

  QString Message;

 private:
  QByteArray utf8_;  // what() must outlive the call, so the bytes live here
};

// A failure of the database layer above the engine (parameters, cursor handling).
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

// A failure reported by the engine itself; Message is the engine's own text.
class EDBEngineError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// Engine work the user cancelled from the wait box; Message is what the engine said of it.
// Whoever goes on after a failure of one piece of work (the next table of a report) stops here:
// Cancel is meant for the whole task.
class ECancelled : public EDBEngineError {
 public:
  using EDBEngineError::EDBEngineError;
};

// The connection to the server is gone (a stopped server, a terminated backend); Message is
// the engine's reason. The next statement connects again, so whoever would go on with more
// work after this failure stops instead of reconnecting for each piece.
class EConnectionLost : public EDBEngineError {
 public:
  using EDBEngineError::EDBEngineError;
};

// Files: "Cannot open file %s", "Cannot create file %s".
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};
class EFCreateError : public Exception {
 public:
  using Exception::Exception;
};

// "List index out of bounds (%d)".
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace data

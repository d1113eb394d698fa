#include "data/postgres/PostgresLinkState.h"

#include "data/Exceptions.h"

#include <QtGlobal>

namespace data {

namespace {

std::optional<LinkState> FreeState(ServerSaid said) {
  switch (said) {
    case ServerSaid::Idle: return LinkState::Idle;
    case ServerSaid::InTransaction: return LinkState::InTransaction;
    case ServerSaid::InFailedTransaction: return LinkState::InFailedTransaction;
    case ServerSaid::Gone: return LinkState::Broken;
    // A statement still on its way on a link no result holds: nobody would read its end.
    case ServerSaid::Busy: return std::nullopt;
  }
  return std::nullopt;
}

bool Free(LinkState state) {
  return state != LinkState::Streaming && state != LinkState::StreamingInTransaction;
}

}  // namespace

const char* LinkStateName(LinkState state) {
  switch (state) {
    case LinkState::Idle: return "idle";
    case LinkState::InTransaction: return "in a transaction";
    case LinkState::InFailedTransaction: return "in an aborted transaction";
    case LinkState::Streaming: return "streaming a result";
    case LinkState::StreamingInTransaction: return "streaming a result in a transaction";
    case LinkState::Broken: return "broken";
  }
  return "?";
}

const char* LinkEventName(LinkEvent event) {
  switch (event) {
    case LinkEvent::Observe: return "end a statement";
    case LinkEvent::BeginStream: return "begin a stream";
    case LinkEvent::BeginStreamInTransaction: return "begin a stream in the transaction";
    case LinkEvent::EndStream: return "end a stream";
    case LinkEvent::Reconnected: return "connect again";
  }
  return "?";
}

std::optional<LinkState> NextLinkState(LinkState from, LinkEvent event, ServerSaid said) {
  switch (event) {
    case LinkEvent::Observe:
      // A held link's exchanges are its result's own; what they leave is taken at EndStream.
      return Free(from) ? FreeState(said) : std::nullopt;
    case LinkEvent::BeginStream:
      // Outside the user's transaction, or in a transaction the program has just begun for
      // the result (its server cursor's, or the one that runs a text's earlier statements).
      if (from == LinkState::Idle || from == LinkState::InTransaction) return LinkState::Streaming;
      return std::nullopt;
    case LinkEvent::BeginStreamInTransaction:
      if (from == LinkState::InTransaction) return LinkState::StreamingInTransaction;
      return std::nullopt;
    case LinkEvent::EndStream:
      return Free(from) ? std::nullopt : FreeState(said);
    case LinkEvent::Reconnected:
      // A held link whose connection went is connected again under its result, whose next
      // statement then fails with the server's reason and frees it.
      if (from == LinkState::Broken) return LinkState::Idle;
      if (!Free(from)) return from;
      return std::nullopt;
  }
  return std::nullopt;
}

bool PostgresLinkState::InUserTransaction() const {
  return state_ == LinkState::InTransaction || state_ == LinkState::InFailedTransaction ||
         state_ == LinkState::StreamingInTransaction;
}

void PostgresLinkState::Apply(LinkEvent event, ServerSaid said) {
  const std::optional<LinkState> next = NextLinkState(state_, event, said);
  if (!next) {
    const QString message = QStringLiteral("Internal error: a PostgreSQL link cannot %1 while %2")
                                .arg(QLatin1String(LinkEventName(event)),
                                     QLatin1String(LinkStateName(state_)));
    Q_ASSERT_X(false, "PostgresLinkState::Apply", qPrintable(message));
    throw EDatabaseError(message);
  }
  state_ = *next;
}

}  // namespace data

// The PostgreSQL link's states without a server: every event in every state, the ones that
// make no sense refused, and the refusal loud (an error naming both, the state kept).
#include "data/Exceptions.h"
#include "data/postgres/PostgresLinkState.h"

#include <gtest/gtest.h>

namespace {

using data::LinkEvent;
using data::LinkState;
using data::ServerSaid;

constexpr LinkState kAllStates[] = {LinkState::Idle,          LinkState::InTransaction,
                                    LinkState::InFailedTransaction, LinkState::Streaming,
                                    LinkState::StreamingInTransaction, LinkState::Broken};
constexpr ServerSaid kAllSaid[] = {ServerSaid::Idle, ServerSaid::InTransaction,
                                   ServerSaid::InFailedTransaction, ServerSaid::Busy,
                                   ServerSaid::Gone};

struct Transition {
  LinkState from;
  LinkEvent event;
  ServerSaid said;
  std::optional<LinkState> to;  // nothing: refused
};

constexpr auto kRefused = std::nullopt;

// Events that take no server report are listed with ServerSaid::Idle.
const Transition kTransitions[] = {
    // A free link takes what the server says after each exchange; a statement still on its
    // way on a link no result holds would never be read to its end.
    {LinkState::Idle, LinkEvent::Observe, ServerSaid::InTransaction, LinkState::InTransaction},
    {LinkState::InTransaction, LinkEvent::Observe, ServerSaid::InFailedTransaction,
     LinkState::InFailedTransaction},
    {LinkState::InFailedTransaction, LinkEvent::Observe, ServerSaid::Idle, LinkState::Idle},
    {LinkState::InTransaction, LinkEvent::Observe, ServerSaid::Gone, LinkState::Broken},
    {LinkState::Broken, LinkEvent::Observe, ServerSaid::Gone, LinkState::Broken},
    {LinkState::Idle, LinkEvent::Observe, ServerSaid::Busy, kRefused},
    // A held link's exchanges are its result's own.
    {LinkState::Streaming, LinkEvent::Observe, ServerSaid::Idle, kRefused},
    {LinkState::StreamingInTransaction, LinkEvent::Observe, ServerSaid::InTransaction, kRefused},
    // A result takes a free, live link that is not in an aborted transaction; inside the
    // user's transaction only when it is open.
    {LinkState::Idle, LinkEvent::BeginStream, ServerSaid::Idle, LinkState::Streaming},
    {LinkState::InTransaction, LinkEvent::BeginStream, ServerSaid::Idle, LinkState::Streaming},
    {LinkState::InTransaction, LinkEvent::BeginStreamInTransaction, ServerSaid::Idle,
     LinkState::StreamingInTransaction},
    {LinkState::Idle, LinkEvent::BeginStreamInTransaction, ServerSaid::Idle, kRefused},
    {LinkState::InFailedTransaction, LinkEvent::BeginStream, ServerSaid::Idle, kRefused},
    {LinkState::InFailedTransaction, LinkEvent::BeginStreamInTransaction, ServerSaid::Idle,
     kRefused},
    {LinkState::Broken, LinkEvent::BeginStream, ServerSaid::Idle, kRefused},
    {LinkState::Streaming, LinkEvent::BeginStream, ServerSaid::Idle, kRefused},
    {LinkState::StreamingInTransaction, LinkEvent::BeginStreamInTransaction, ServerSaid::Idle,
     kRefused},
    // The result frees the link in whatever state the server left it.
    {LinkState::Streaming, LinkEvent::EndStream, ServerSaid::Idle, LinkState::Idle},
    {LinkState::Streaming, LinkEvent::EndStream, ServerSaid::Gone, LinkState::Broken},
    {LinkState::StreamingInTransaction, LinkEvent::EndStream, ServerSaid::InTransaction,
     LinkState::InTransaction},
    {LinkState::StreamingInTransaction, LinkEvent::EndStream, ServerSaid::InFailedTransaction,
     LinkState::InFailedTransaction},
    {LinkState::Streaming, LinkEvent::EndStream, ServerSaid::Busy, kRefused},
    {LinkState::Idle, LinkEvent::EndStream, ServerSaid::Idle, kRefused},
    {LinkState::InTransaction, LinkEvent::EndStream, ServerSaid::Idle, kRefused},
    // Only a broken link is replaced; a held one keeps its result across the new connection,
    // and a live free one is never replaced (its transaction would be lost unseen).
    {LinkState::Broken, LinkEvent::Reconnected, ServerSaid::Idle, LinkState::Idle},
    {LinkState::Streaming, LinkEvent::Reconnected, ServerSaid::Idle, LinkState::Streaming},
    {LinkState::StreamingInTransaction, LinkEvent::Reconnected, ServerSaid::Idle,
     LinkState::StreamingInTransaction},
    {LinkState::Idle, LinkEvent::Reconnected, ServerSaid::Idle, kRefused},
    {LinkState::InTransaction, LinkEvent::Reconnected, ServerSaid::Idle, kRefused},
    {LinkState::InFailedTransaction, LinkEvent::Reconnected, ServerSaid::Idle, kRefused},
};

std::string Describe(const Transition& t) {
  return std::string(data::LinkStateName(t.from)) + " / " + data::LinkEventName(t.event) +
         " / server said " + std::to_string(static_cast<int>(t.said));
}

TEST(PostgresLinkState, EachEventInEachListedStateLeadsWhereTheTableSays) {
  for (const Transition& t : kTransitions) {
    SCOPED_TRACE(Describe(t));
    const std::optional<LinkState> next = data::NextLinkState(t.from, t.event, t.said);
    ASSERT_EQ(next.has_value(), t.to.has_value());
    if (next) {
      EXPECT_EQ(*next, *t.to) << data::LinkStateName(*next);
    }
  }
}

// Whatever the state, a free link follows the server; a held one never does, and a result
// can only be ended where one streams.
TEST(PostgresLinkState, FreeLinksFollowTheServerAndOnlyHeldLinksEndAStream) {
  for (LinkState from : kAllStates) {
    const bool held = from == LinkState::Streaming || from == LinkState::StreamingInTransaction;
    for (ServerSaid said : kAllSaid) {
      SCOPED_TRACE(std::string(data::LinkStateName(from)) + " / said " +
                   std::to_string(static_cast<int>(said)));
      const std::optional<LinkState> observed =
          data::NextLinkState(from, LinkEvent::Observe, said);
      const std::optional<LinkState> ended = data::NextLinkState(from, LinkEvent::EndStream, said);
      EXPECT_EQ(observed.has_value(), !held && said != ServerSaid::Busy);
      EXPECT_EQ(ended.has_value(), held && said != ServerSaid::Busy);
      if (observed && ended) ADD_FAILURE() << "both a free and a held link";
      if (observed) {
        EXPECT_EQ(*observed,
                  *data::NextLinkState(LinkState::Streaming, LinkEvent::EndStream, said));
      }
    }
  }
}

TEST(PostgresLinkState, OnlyTheUsersTransactionCountsAsOne) {
  struct Case {
    std::vector<std::pair<LinkEvent, ServerSaid>> events;
    bool inUserTransaction;
  };
  const Case cases[] = {
      {{}, false},
      {{{LinkEvent::Observe, ServerSaid::InTransaction}}, true},
      {{{LinkEvent::Observe, ServerSaid::InFailedTransaction}}, true},
      // The program's own BEGIN for a server cursor: the result's transaction, not the user's.
      {{{LinkEvent::Observe, ServerSaid::InTransaction}, {LinkEvent::BeginStream, ServerSaid::Idle}},
       false},
      // A result read inside the user's transaction keeps it open while it streams.
      {{{LinkEvent::Observe, ServerSaid::InTransaction},
        {LinkEvent::BeginStreamInTransaction, ServerSaid::Idle}},
       true},
      {{{LinkEvent::Observe, ServerSaid::InTransaction}, {LinkEvent::Observe, ServerSaid::Gone}},
       false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    data::PostgresLinkState state;
    for (const auto& [event, said] : cases[i].events) state.Apply(event, said);
    EXPECT_EQ(state.InUserTransaction(), cases[i].inUserTransaction);
  }
}

// A refused event says which event met which state, and leaves the state as it was (in a
// debug build it stops the program at once).
TEST(PostgresLinkState, ARefusedEventRaisesAndKeepsTheState) {
  data::PostgresLinkState state;
  state.Apply(LinkEvent::BeginStream);
#ifdef QT_NO_DEBUG
  try {
    state.Apply(LinkEvent::BeginStream);
    ADD_FAILURE() << "a second stream on a held link was taken";
  } catch (const data::EDatabaseError& failure) {
    EXPECT_EQ(failure.Message.toStdString(),
              "Internal error: a PostgreSQL link cannot begin a stream while streaming a result");
  }
  EXPECT_EQ(state.Current(), LinkState::Streaming);
  EXPECT_TRUE(state.Held());
#else
  EXPECT_DEATH(state.Apply(LinkEvent::BeginStream), "cannot begin a stream");
#endif
}

}  // namespace

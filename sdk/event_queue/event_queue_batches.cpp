// What the threaded and the browser queue share on the sending side: the next batch, and what
// the collector's answer to it does to the queue.
#include <fmt/format.h>

#include <algorithm>

#include "sdk/event_queue/event_queue.h"

namespace sdk::event_queue {
namespace {

// Enough of the collector's answer to say why it refused
std::string Excerpt(const std::string& body) {
  constexpr size_t kLongest = 120;
  // Without a newline, find returns npos, the largest size, so the limit of 120 bytes decides. A
  // body "bad uid", a newline and more text gives ": bad uid"; an empty body, or one that opens
  // with a newline, adds nothing.
  const std::string line = body.substr(0, std::min(body.find('\n'), kLongest));
  return line.empty() ? "" : ": " + line;
}

}  // namespace

void EventQueue::OpenStore() {
  // The store can report a moved file while it is still opening, so post_ has to be set before
  // this runs.
  store_ = std::make_unique<EventStore>(options_.file, EventStore::kBusyWait,
                                        [this](std::string line) { Report(std::move(line)); });
}

EventQueue::Send EventQueue::NextBatch(Batch& batch) {
  for (;;) {
    std::vector<std::string> held;
    {
      // The list is copied so that mutex_ is free during the store call, which may wait for a busy
      // file.
      std::lock_guard lock(mutex_);
      held = held_;
    }
    const StoreResult<std::vector<StoredEvent>> rows = store_->Oldest(batchLimit_, held);
    if (!rows) {
      StoreFails(
          fmt::format("The analytics queue {} cannot be read ({}); sending waits until it "
                      "can",
                      Name(), rows.error));
      return Send::Failed;
    }
    if (rows->empty()) return Send::Nothing;
    batch = MakeBatch(*rows);
    if (batch.unreadable.empty()) return Send::Batch;
    const StoreResult<int64_t> aside =
        store_->SetAside(batch.unreadable, "it cannot be read", options_.maxStored);
    if (!aside) {
      StoreFails(
          fmt::format("The analytics queue {} cannot set aside a record that cannot be "
                      "read ({}); sending waits until it can",
                      Name(), aside.error));
      return Send::Failed;
    }
    StoreWorks();
    if (!unreadableReported_) {
      unreadableReported_ = true;
      Report(
          fmt::format("The analytics queue {} holds records that cannot be read; they are "
                      "kept in its table set_aside_events and never sent ({} this time)",
                      Name(), *aside));
    }
    // Readable rows of the same read still go out. When there were none, the loop reads again and
    // gets later rows, since those set aside have left queued_events.
    if (!batch.ids.empty()) return Send::Batch;
  }
}

EventQueue::Send EventQueue::Answered(const Batch& batch, int status, const std::string& failure,
                                      const std::string& body) {
  switch (Judge(status)) {
    case Answer::NotNow:
      // Status 0 means there was no HTTP answer, so the text in failure explains it. The rows stay
      // stored and are read again after the pause.
      CollectorFails(status == 0 ? fmt::format("is unreachable ({})", failure)
                                 : fmt::format("answers HTTP {}", status));
      return Send::Failed;
    case Answer::Taken: {
      CollectorWorks();
      const StoreResult<int64_t> removed = store_->Remove(batch.ids);
      if (!removed) {
        // The collector keeps the records once when the batch comes again
        StoreFails(
            fmt::format("The analytics queue {} cannot remove the records the collector "
                        "took ({}); they are sent again",
                        Name(), removed.error));
        return Send::Failed;
      }
      StoreWorks();
      // The limit recovers step by step: with a batchSize of 100, a limit of 12 goes to 24, 48, 96
      // and then 100.
      batchLimit_ = std::min(batchLimit_ * 2, options_.batchSize);
      return Send::Batch;
    }
    case Answer::Refused:
      break;
  }
  // The refused records are found by halving: only a record refused alone is set aside
  if (batch.ids.size() > 1) {
    // This halves what was sent, not the limit, which may be larger: at a limit of 100, three
    // refused records would come again unchanged at 50. Here 3 gives 1, and a size above 1 keeps
    // the limit from reaching 0.
    batchLimit_ = static_cast<int>(batch.ids.size() / 2);
    return Send::Batch;
  }
  const std::string reason = fmt::format("HTTP {}{}", status, Excerpt(body));
  const StoreResult<int64_t> aside =
      store_->SetAside(batch.ids, "the collector answered " + reason, options_.maxStored);
  if (!aside) {
    StoreFails(
        fmt::format("The analytics queue {} cannot set aside a record the collector "
                    "refused ({}); sending waits until it can",
                    Name(), aside.error));
    return Send::Failed;
  }
  StoreWorks();
  // Later refusals are not reported, but each row set aside carries its own reason.
  if (!refusalReported_) {
    refusalReported_ = true;
    Report(
        fmt::format("The analytics collector at {} refused a record ({}); it is kept in the "
                    "table set_aside_events of the analytics queue {} and not sent again",
                    options_.collectorUrl, reason, Name()));
  }
  return Send::Batch;
}

void EventQueue::CollectorFails(const std::string& why) {
  // Retries that keep failing give one message; CollectorWorks clears the flag, so the next outage
  // is reported again.
  if (collectorFailing_) return;
  collectorFailing_ = true;
  Report(fmt::format("The analytics collector at {} {}; events stay queued", options_.collectorUrl,
                     why));
}

void EventQueue::CollectorWorks() {
  if (!collectorFailing_) return;
  collectorFailing_ = false;
  Report(fmt::format("The analytics collector at {} takes events again", options_.collectorUrl));
}

}  // namespace sdk::event_queue

// libFuzzer target: the analytics queue's file as a run may find it, and record texts as its
// rows may hold them. The input is the texts, one a line, up to its first NUL byte, and then the
// file's bytes. Whatever the bytes, a queue opened on the file stores every push, the file then
// reads back with the pushes last and in order, takes the texts, and turns into a batch that is
// JSON, holding every text that is; once the batch is removed and the rest set aside the queue
// is empty.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "sdk/event_queue/event_batch.h"
#include "sdk/event_queue/event_queue.h"
#include "sdk/event_queue/event_store.h"

namespace {

namespace fs = std::filesystem;
using namespace sdk::event_queue;

constexpr int kPushes = 3;

void Require(bool holds) {
  if (!holds) std::abort();
}

fs::path Folder() {
  return fs::temp_directory_path() / ("crew-escape-fuzz-queue-" + std::to_string(::getpid()));
}

fs::path QueueFile() {
  return Folder() / "queue.db";
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::remove_all(file.parent_path());
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The texts as rows, with ids no row of the file has yet
std::vector<QueuedEvent> Texts(std::string_view lines, const std::vector<StoredEvent>& stored) {
  std::vector<QueuedEvent> texts;
  for (size_t start = 0; start <= lines.size() && !lines.empty();) {
    const size_t end = std::min(lines.find('\n', start), lines.size());
    std::string uid = "text-" + std::to_string(texts.size());
    while (std::any_of(stored.begin(), stored.end(),
                       [&](const StoredEvent& row) { return row.event.uid == uid; })) {
      uid += '+';
    }
    texts.push_back({uid, "analytics", static_cast<int64_t>(texts.size()),
                     std::string(lines.substr(start, end - start))});
    start = end + 1;
  }
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEnabled(false);
  std::atexit([] { fs::remove_all(Folder()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = std::min(input.find('\0'), input.size());
  const fs::path file = QueueFile();
  WriteFile(file, input.substr(std::min(split + 1, input.size())));

  {
    EventQueueOptions options;
    options.file = file;
    EventQueue queue(options, {});
    const int64_t before = queue.StoredCount();
    Require(before >= 0);
    for (int i = 0; i < kPushes; ++i) {
      queue.Push("analytics", {{"kind", "event"}, {"name", "pushed"}, {"n", i}});
    }
    Require(queue.StoredCount() == before + kPushes);
  }

  EventStore store(file);
  const StoreResult<std::vector<StoredEvent>> stored = store.Oldest(INT_MAX, {});
  Require(bool(stored));
  const std::vector<QueuedEvent> texts = Texts(input.substr(0, split), *stored);
  Require(store.Insert(texts, INT64_MAX).value == 0);
  const StoreResult<std::vector<StoredEvent>> rows = store.Oldest(INT_MAX, {});
  Require(rows && rows->size() >= kPushes + texts.size());
  for (size_t i = 0; i < kPushes + texts.size(); ++i) {
    const StoredEvent& row = (*rows)[rows->size() - kPushes - texts.size() + i];
    if (i < kPushes) {
      Require(nlohmann::json::parse(row.event.record)["n"] == i);
    } else {
      Require(row.event.uid == texts[i - kPushes].uid &&
              row.event.record == texts[i - kPushes].record);
    }
  }

  const Batch batch = MakeBatch(*rows);
  Require(batch.ids.size() + batch.unreadable.size() == rows->size());
  const nlohmann::json body = nlohmann::json::parse(batch.body, nullptr, false);
  Require(body.is_object() && body["events"].size() == batch.ids.size());
  // Every text that is JSON goes, but for one with a byte-order mark, which cannot stand inside
  // a batch
  for (size_t i = 0; i < texts.size(); ++i) {
    const bool json =
        nlohmann::json::accept(texts[i].record) && !texts[i].record.starts_with("\xEF\xBB\xBF");
    const int64_t id = (*rows)[rows->size() - texts.size() + i].id;
    Require(json == (std::find(batch.ids.begin(), batch.ids.end(), id) != batch.ids.end()));
  }
  Require(store.Remove(batch.ids).value == static_cast<int64_t>(batch.ids.size()));
  Require(store.SetAside(batch.unreadable, "unreadable", INT64_MAX).value ==
          static_cast<int64_t>(batch.unreadable.size()));
  Require(store.Count().value == 0);
  return 0;
}

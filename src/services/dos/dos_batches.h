// The entries of an open directory in batches as getdents64 gives them. A directory longer
// than one batch is read ahead on a second thread, so that the system's part of reading a
// large directory and the caller's part of looking at what was read go on at once; where no
// thread can be started, the caller's thread reads it all.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace keldar::dos {

class DirectoryBatches {
 public:
  // Room for a few thousand entries per batch.
  static constexpr std::size_t kBatchBytes = 64 * 1024;

  // fd: an open directory, read from its position; it must stay open while the batches are.
  explicit DirectoryBatches(int fd);
  // Stops a read ahead and waits for it.
  ~DirectoryBatches();
  DirectoryBatches(const DirectoryBatches&) = delete;
  DirectoryBatches& operator=(const DirectoryBatches&) = delete;

  // The next batch: its records and their length, valid until the next call; a length of 0
  // at the end of the directory, and failed() then tells whether a read failed.
  struct Batch {
    const char* records = nullptr;
    std::size_t length = 0;
  };
  Batch Next();
  bool failed() const { return failed_; }

 private:
  using Buffer = std::unique_ptr<char[]>;
  struct Read {
    Buffer buffer;
    std::size_t length = 0;
  };

  static Buffer NewBuffer();
  // One getdents64 into buffer: its length, 0 at the end, -1 on a failure.
  long ReadInto(char* buffer) const;
  void StartReadAhead();
  void ReadAhead();  // the second thread's loop

  const int fd_;
  Buffer current_;
  bool failed_ = false;
  bool ended_ = false;
  bool read_ahead_tried_ = false;  // once, whether the second thread started or not

  // Shared with the thread that reads ahead, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Read> read_;      // batches read, in order
  std::vector<Buffer> spare_;  // buffers to read into
  bool reader_done_ = false;   // the reader met the end, or a failure (reader_failed_)
  bool reader_failed_ = false;
  bool stop_ = false;
  std::thread reader_;  // last, so it starts once the members it uses exist
};

}  // namespace keldar::dos

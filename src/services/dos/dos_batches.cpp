// A directory's entries in batches, read ahead by a second thread once the first batch
// comes full. The reader keeps a few batches ahead and no more, so that memory stays bounded
// however large the directory.
#include "services/dos/dos_batches.h"

#include <dirent.h>
#include <signal.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace keldar::dos {
namespace {

// Batches the reader may hold ahead of the one being looked at.
constexpr std::size_t kBatchesAhead = 3;

// Every signal blocked on the calling thread while it lives; the mask before is put back
// however the scope is left.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

// Not cleared: a read writes what it gives, and only the pages it writes are ever touched,
// a page or two for most directories.
DirectoryBatches::Buffer DirectoryBatches::NewBuffer() { return Buffer(new char[kBatchBytes]); }

DirectoryBatches::DirectoryBatches(int fd) : fd_(fd), current_(NewBuffer()) {}

DirectoryBatches::~DirectoryBatches() {
  if (!reader_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

long DirectoryBatches::ReadInto(char* buffer) const {
  for (;;) {
    const ssize_t got = getdents64(fd_, buffer, kBatchBytes);
    if (got >= 0 || errno != EINTR) return got;
  }
}

DirectoryBatches::Batch DirectoryBatches::Next() {
  if (ended_) return {};
  if (!reader_.joinable()) {
    const long got = ReadInto(current_.get());
    if (got <= 0) {
      ended_ = true;
      failed_ = got < 0;
      return {};
    }
    // A batch that came full is likely not the last: the rest is read ahead.
    if (!read_ahead_tried_ && static_cast<std::size_t>(got) + 512 > kBatchBytes) {
      read_ahead_tried_ = true;
      StartReadAhead();
    }
    return {current_.get(), static_cast<std::size_t>(got)};
  }
  std::unique_lock<std::mutex> lock(mutex_);
  spare_.push_back(std::move(current_));
  changed_.notify_all();
  changed_.wait(lock, [this] { return !read_.empty() || reader_done_; });
  if (read_.empty()) {
    ended_ = true;
    failed_ = reader_failed_;
    current_ = std::move(spare_.back());
    spare_.pop_back();
    return {};
  }
  Read next = std::move(read_.front());
  read_.pop_front();
  current_ = std::move(next.buffer);
  return {current_.get(), next.length};
}

void DirectoryBatches::StartReadAhead() {
  for (std::size_t i = 0; i < kBatchesAhead; ++i) spare_.push_back(NewBuffer());
  // The reader takes no signal: they are the main thread's to handle.
  const SignalsBlocked blocked;
  try {
    reader_ = std::thread([this] { ReadAhead(); });
  } catch (const std::system_error&) {
    // No second thread to be had: the caller's thread reads on, as for a short directory.
    spare_.clear();
  }
}

void DirectoryBatches::ReadAhead() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !spare_.empty(); });
    if (stop_) return;
    Buffer buffer = std::move(spare_.back());
    spare_.pop_back();
    lock.unlock();
    const long got = ReadInto(buffer.get());
    lock.lock();
    if (got <= 0) {
      reader_done_ = true;
      reader_failed_ = got < 0;
      spare_.push_back(std::move(buffer));
      changed_.notify_all();
      return;
    }
    read_.push_back({std::move(buffer), static_cast<std::size_t>(got)});
    changed_.notify_all();
  }
}

}  // namespace keldar::dos

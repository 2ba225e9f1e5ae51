// The result of a DOS service that makes a value: the value, or the DOS error number that
// kept it from being made. A failure that came from a call of the host's also carries that
// call's errno, so that a message can tell the user why in the host's own words
// ("Permission denied", "Is a directory") where the DOS number says less.
#pragma once

#include <cassert>
#include <optional>
#include <utility>

namespace keldar {

template <typename T>
class DosResult {
 public:
  DosResult(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
  // cause: the host's errno behind the failure, 0 when no call of the host's failed.
  static DosResult Failure(int error, int cause = 0) { return DosResult(error, cause); }
  // The same failure as another result's, for a service that fails where one it called did.
  template <typename U>
  static DosResult FailureOf(const DosResult<U>& failed) {
    return DosResult(failed.error(), failed.cause());
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // 0 on success.
  int error() const { return error_; }
  // The errno behind a failure; 0 on success or when the host reported none.
  int cause() const { return cause_; }

  const T& value() const {
    assert(ok());
    return *value_;
  }
  T& value() {
    assert(ok());
    return *value_;
  }
  const T& operator*() const { return value(); }
  T& operator*() { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

 private:
  DosResult(int error, int cause) : error_(error), cause_(cause) {}

  std::optional<T> value_;
  int error_ = 0;
  int cause_ = 0;
};

}  // namespace keldar

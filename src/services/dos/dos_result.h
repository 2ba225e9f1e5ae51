// The result of a DOS service that makes a value: the value, or the DOS error number that
// kept it from being made.
#pragma once

#include <cassert>
#include <optional>
#include <utility>

namespace keldar {

template <typename T>
class DosResult {
 public:
  DosResult(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
  static DosResult Failure(int error) { return DosResult(error, 0); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // 0 on success.
  int error() const { return error_; }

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
  DosResult(int error, int) : error_(error) {}

  std::optional<T> value_;
  int error_ = 0;
};

}  // namespace keldar

/*
 * Turns the outcome of a read or update of the record into text, keeping no state and showing
 * nothing itself. A refused lock goes to LockedOutReport and another failed open to
 * OpenFailureReport, while NotPutBackReport builds its list through SpanText and Hex.
 */
#include "record/update_reports.h"

#include <cstdio>

#include "record/config_record.h"
#include "record/record_format.h"

namespace keldar {

namespace {

std::string Hex(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    char two[4];
    // Without the cast, a byte from 80 up could be sign-extended and print as FFFFFF80, cut to
    // "FFF" by the buffer.
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(c));
    if (!out.empty()) out += ' ';
    out += two;
  }
  return out;
}

// "bytes 23-30 were 57 04 ...", or "byte 23 was 57".
std::string SpanText(const RecordBytes& span) {
  // Both ends count: 8 bytes at position 23 end at 23 + 8 - 1 = 30.
  const long last = span.position + static_cast<long>(span.bytes.size()) - 1;
  if (last == span.position)
    return "byte " + std::to_string(span.position) + " was " + Hex(span.bytes);
  return "bytes " + std::to_string(span.position) + "-" + std::to_string(last) + " were " +
         Hex(span.bytes);
}

}  // namespace

std::string LockedOutReport(std::string_view shown, bool writing) {
  return std::string(shown) + ": another program held its lock for " +
         std::to_string(kRecordLockWaitMs / 1000) + " seconds" +
         (writing ? "; nothing was written" : "");
}

std::string CannotWriteReport(std::string_view shown, const RecordUpdate& update) {
  // Tested first, because a lock is refused only after the open succeeded, so open_error is still
  // 0.
  if (update.locked_out) return LockedOutReport(shown, true);
  return "cannot write " + OpenFailureReport(shown, update.open_error, update.open_cause);
}

std::string NotPutBackReport(std::string_view shown, const NotPutBack& missing) {
  std::string report =
      std::string(shown) + ": a write failed and the old bytes could not be put back";
  std::string separator = "; ";
  for (const RecordBytes& span : missing.spans) {
    report += separator + SpanText(span);
    separator = ", ";
  }
  // Zero is a real old length, of an empty file; only -1 means unchanged.
  if (missing.length >= 0) {
    report += "; the file was " + std::to_string(missing.length) + " bytes long";
  }
  return report;
}

std::string ReplacedReport(std::string_view shown) {
  return std::string(shown) +
         ": the record was replaced while keldar wrote it; the file there now was not written";
}

// Nothing is compared here: the caller decides that needed exceeds the limit.
std::string SaturatedReport(std::string_view label, std::string_view shown, long needed) {
  return std::string(label) + " is saturated at " + std::to_string(kLargestWordValue) + ": " +
         std::string(shown) + " needs " + std::to_string(needed);
}

}  // namespace keldar

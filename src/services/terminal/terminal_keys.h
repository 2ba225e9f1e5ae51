// The keys that terminals send as escape sequences (xterm and its family, rxvt, the Linux
// console, screen and tmux) and the PC codes each of them gives, alone or with Shift, Ctrl
// or Alt held, as the enhanced PC keyboard reports them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "services/core/input_event.h"

namespace keldar {

// Modifier bits as xterm counts them: its modifier parameter is these bits plus one.
inline constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4, kModMeta = 8;

// The numbers of a sequence's parameters, in their order.
struct SequenceNumbers {
  static constexpr int kMax = 3;
  std::array<int, kMax> values{};
  int count = 0;
};

// Reads up to max_count (at most SequenceNumbers::kMax) decimal numbers separated by ';'
// (an empty field reads as 0; large values saturate). Nothing when the text holds anything
// else or more numbers.
std::optional<SequenceNumbers> ParseNumbers(std::string_view text, int max_count);

// The key of a complete CSI sequence (ESC [ params final) or SS3 sequence
// (ESC O params final); params are the bytes between the introducer and the final byte.
// extra_mods adds held modifiers (Alt when an ESC came before the sequence).
// Nothing when the sequence is no key this program knows.
std::optional<InputEvent> CsiKey(std::string_view params, unsigned char final, int extra_mods);
std::optional<InputEvent> Ss3Key(std::string_view params, unsigned char final, int extra_mods);

// The PC key of Alt held with a printable ASCII character (a terminal sends ESC and the
// character): character 0 and the key's scan code, the digit row with its own Alt codes.
InputEvent AltKey(unsigned char ch);

}  // namespace keldar

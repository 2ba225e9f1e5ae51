// Running the scenery picker the way the load calls it, and reading its list back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "record/record_format.h"
#include "scenery/picker.h"
#include "scenery/scenery_test_dir.h"
#include "services/core/session_end.h"

namespace keldar::testing {

struct Pc {
  int ch;
  int scan;
};
inline constexpr Pc kUp{0, 72}, kDown{0, 80}, kPgUp{0, 73}, kPgDn{0, 81}, kHome{0, 71}, kEnd{0, 79},
    kEnter{13, 28}, kEscape{27, 1}, kCtrlE{5, 18}, kCtrlX{24, 45}, kCtrlR{18, 19}, kCtrlC{3, 46},
    kCtrlP{16, 25}, kCtrlQ{17, 16}, kCtrlD{4, 32};

inline constexpr int kListTop = 6;
inline constexpr int kListLeft = 50;
inline constexpr int kListRows = 13;
inline constexpr int kRowAttr = 0x9F;
inline constexpr int kHighlightAttr = 0x70;

struct PickOutcome {
  std::string result;
  // The sizes the picker hands back: those of the scenery highlighted last, if any.
  std::optional<SceneryFileSizes> sizes;
  bool still_open = false;  // the script ran out while the picker waited for input
};

class PickerTest : public SceneryTest {
 protected:
  explicit PickerTest(bool mouse = true) : SceneryTest(mouse) {}

  void Keys(const std::vector<Pc>& keys) {
    for (const Pc& k : keys) screen_.Key(k.ch, k.scan);
  }

  // The call the load makes, for a mouse switch: the figure beside each size is the value
  // the load writes for it.
  static PickerCall LoadCall(int mouse) {
    return {.mouse = mouse,
            .pattern = "*.SC1",
            .directory_filter = 0,
            .top = kListTop,
            .left = kListLeft,
            .bottom = 18,
            .frame_style = 2,
            .row_attribute = kRowAttr,
            .highlight_attribute = kHighlightAttr,
            .title_colour = 14,
            .title = "",
            .explode = -1,
            .page = 0,
            .no_retrace = 0,
            .raised_size = RaisedSize};
  }

  PickOutcome Pick(int mouse = 2) {
    PickOutcome out;
    try {
      const PickerResult picked = PickSceneryFile(platform_, LoadCall(mouse));
      out.result = picked.name;
      out.sizes = picked.sizes;
    } catch (const SessionEnded& ended) {
      EXPECT_EQ(ended.Why(), SessionEnded::Reason::ScriptEnded);
      out.still_open = true;
    }
    return out;
  }

  // The 12 name cells of each list row, trailing blanks cut.
  std::vector<std::string> ListNames() const {
    std::vector<std::string> names;
    for (int r = kListTop; r < kListTop + kListRows; ++r) {
      std::string name = screen_.Text(r, kListLeft + 1, 12);
      name.erase(name.find_last_not_of(' ') + 1);
      names.push_back(name);
    }
    return names;
  }

  // The list row (from 1) drawn in the highlight attribute, 0 when none; every row must be
  // wholly in one of the two attributes.
  int HighlightedListRow() const {
    int found = 0;
    for (int i = 1; i <= kListRows; ++i) {
      const int row = kListTop + i - 1;
      const int attr = screen_.AttrAt(row, kListLeft);
      for (int c = kListLeft; c < kListLeft + 14; ++c) {
        EXPECT_EQ(screen_.AttrAt(row, c), attr) << "row " << row << " column " << c;
      }
      if (attr == kHighlightAttr) {
        EXPECT_EQ(found, 0) << "two highlighted rows";
        found = i;
      } else {
        EXPECT_EQ(attr, kRowAttr) << "row " << row;
      }
    }
    return found;
  }

  // Columns 11 to 44 of a details row.
  std::string Details(int row) const { return screen_.Text(row, 11, 34); }

  static std::string Padded(const std::string& text, std::size_t width = 34) {
    return text + std::string(width - text.size(), ' ');
  }

  // Names S001.SC1 ... in the given count, made in reverse order, each of 100 + i bytes.
  void NumberedNames(int count) {
    for (int i = count; i >= 1; --i) dir_.WriteScenery(Numbered(i), 100 + i);
  }
  static std::string Numbered(long i) {
    char name[32];
    std::snprintf(name, sizeof name, "S%03ld.SC1", i);
    return name;
  }
};

}  // namespace keldar::testing

// Checks of the terminal a program left behind, for the pseudo-terminal tests.
#pragma once

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <set>
#include <string>

#include "support/pty_terminal.h"

namespace keldar::testing {

// The parameters of every SGR sequence in the bytes.
inline std::set<int> SgrParameters(const std::string& bytes) {
  std::set<int> params;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 2)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    int n = 0;
    for (std::size_t i = at + 2; i <= end; ++i) {
      if (bytes[i] == ';' || bytes[i] == 'm') {
        params.insert(n);
        n = 0;
      } else {
        n = n * 10 + (bytes[i] - '0');
      }
    }
  }
  return params;
}

// The modes a fresh pseudo-terminal starts with, which an ended program must leave.
inline termios FreshModes() {
  int master = -1, slave = -1;
  termios modes{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &modes);
    close(master);
    close(slave);
  }
  return modes;
}

// The terminal as it was before the program: its modes, no mouse reporting, the cursor
// shown, the normal screen.
inline void ExpectGivenBack(const PtyTerminal& term) {
  termios modes{};
  ASSERT_TRUE(term.Modes(modes));
  const termios fresh = FreshModes();
  EXPECT_EQ(modes.c_lflag, fresh.c_lflag);
  EXPECT_EQ(modes.c_iflag, fresh.c_iflag);
  EXPECT_EQ(modes.c_oflag, fresh.c_oflag);
  EXPECT_NE(modes.c_lflag & ICANON, 0u);
  EXPECT_NE(modes.c_lflag & ECHO, 0u);
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_FALSE(term.AltScreen());
}

// Leaves keldar from its menu: Escape, then Escape at the run prompt; the program ends with
// the status expected and gives the terminal back.
inline void ExpectQuitFromMenu(PtyTerminal& term, int expected_status) {
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText("RUN Flight Simulator")) << term.ScreenText();
  term.Send("\x1b");
  int status = 0;
  ASSERT_TRUE(term.WaitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expected_status) << status;
  ExpectGivenBack(term);
}

}  // namespace keldar::testing

// Checks of the terminal a program left behind, for the pseudo-terminal tests.
#pragma once

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include "support/pty_terminal.h"

namespace keldar::testing {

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

}  // namespace keldar::testing

// A program run in a pseudo-terminal whose output drives a libvterm screen, for end-to-end
// tests of what a terminal shows. Every wait is bounded by a timeout, and the destructor
// kills a child that is still running, so that a test never hangs.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace keldar::testing {

class PtyTerminal {
 public:
  struct Options {
    std::string program;
    std::vector<std::string> args;  // after the program name
    // Added to this process's environment, or taken out of it; TERM is xterm-256color
    // unless one of them names it. The locale is C.UTF-8 unless one of them names LANG,
    // LC_ALL or LC_CTYPE: this process's own settings of those three never pass on.
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> unset;
    // The terminal's character set: UTF-8 when empty; "ISO-8859-1" shows each byte as the
    // Latin-1 character of that code.
    std::string charset;
    // Whether the terminal answers the secondary device attributes request, as xterm
    // does; the VT100 and its like answer only the primary one.
    bool answers_secondary = true;
    // How long the terminal's answers take to come back, as over a slow link.
    std::chrono::milliseconds answer_delay{0};
    // Keeps the terminal's other side open as a shell would, so that what the program
    // leaves unread stays there for LeftForTheShell().
    bool shell_side = false;
    std::string cwd;  // empty: this process's
    int rows = 30;
    int cols = 80;
  };
  using Millis = std::chrono::milliseconds;

  explicit PtyTerminal(const Options& options);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Reads what the program sent (and answers the terminal's replies) for about this long.
  void Pump(Millis time);
  // Reads what the program sent, waiting for it at most this long, and returns as soon as
  // something came; true when something did. The wait sleeps in poll(), so that a program
  // started on this process's CPU runs at once.
  bool AwaitOutput(Millis timeout);
  // Pumps until the predicate holds or the timeout passes; returns the predicate's value.
  bool WaitUntil(const std::function<bool()>& ready, Millis timeout = Millis(3000));
  bool WaitForText(const std::string& text, Millis timeout = Millis(3000));

  // Row (from 1) as UTF-8, all columns, blanks included.
  std::string RowText(int row) const;
  std::string ScreenText() const;  // rows joined by "\n"
  bool ScreenHas(const std::string& text) const;
  // Cell (from 1): character, colour indexes (-1 for the terminal's default) and blink.
  char32_t CharAt(int row, int col) const;
  int FgAt(int row, int col) const;
  int BgAt(int row, int col) const;
  bool BlinkAt(int row, int col) const;
  bool BoldAt(int row, int col) const;
  bool UnderlineAt(int row, int col) const;
  bool ReverseAt(int row, int col) const;
  int CursorRow() const { return cursor_row_ + 1; }
  int CursorCol() const { return cursor_col_ + 1; }
  bool CursorVisible() const { return cursor_visible_; }
  int CursorShape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
  int MouseMode() const { return mouse_mode_; }      // VTERM_PROP_MOUSE_*
  bool AltScreen() const { return alt_screen_; }
  int Bells() const { return bells_; }
  // Lines pushed off the top into the scrollback.
  int ScrolledLines() const { return scrolled_; }
  // All bytes the program sent.
  const std::string& Output() const { return output_; }
  // After the program's end, once every answer still on its way has come: what a shell
  // started next would read from the terminal (needs Options::shell_side).
  std::string LeftForTheShell();

  // Stops the terminal's output, as Scroll Lock on the Linux console or a stalled link
  // does (tcflow TCOOFF on the program's side): whatever the program writes from then on
  // waits in the kernel, and a write that must finish blocks. ResumeOutput lets it go on.
  bool StopOutput();
  bool ResumeOutput();

  void Send(const std::string& bytes);
  void Resize(int rows, int cols);
  void Signal(int signo);
  // Waits for the child's end (pumping its output); false on timeout. status as waitpid.
  bool WaitExit(int& status, Millis timeout = Millis(5000));
  // Waits for the child's end without reading anything it sends, as a terminal that has
  // stopped reading; false on timeout.
  bool WaitExitUnread(int& status, Millis timeout);
  // The terminal's modes as the program left them; valid after the end.
  bool Modes(termios& modes) const;
  // Sets the terminal's modes from outside, as another program on it would.
  bool SetModes(const termios& modes);

 private:
  friend struct PtyCallbacks;
  void Feed(const char* data, std::size_t size);
  void Answer(const std::string& answer);
  void SendDueAnswers();
  void ReadAvailable();
  bool Reap(bool wait);

  struct DelayedAnswer {
    std::chrono::steady_clock::time_point due;
    std::string bytes;
  };

  pid_t pid_ = -1;
  int master_ = -1;
  int shell_side_ = -1;
  std::chrono::milliseconds answer_delay_;
  std::vector<DelayedAnswer> answers_on_their_way_;
  bool exited_ = false;
  int status_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_;
  int cols_;
  bool latin1_ = false;
  bool answers_secondary_ = true;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  bool cursor_visible_ = true;
  int cursor_shape_ = 0;
  int mouse_mode_ = 0;
  bool alt_screen_ = false;
  int bells_ = 0;
  int scrolled_ = 0;
  std::string output_;
};

}  // namespace keldar::testing

// The surface on a real terminal: the grid is drawn with escape sequences (only what
// changed), keys and mouse reports are read from the terminal in raw mode, the clock is
// the monotonic clock, tones go to the best sound output, and a program start replaces
// the process. Every end gives the terminal back as it was, with the last screen standing.
//
//   terminal_renderer.h  only the changed cells, in terminal colours or monochrome
//   terminal_charset.h   each glyph in the locale's character set, line drawing, ASCII
//   terminal_caps.h      what terminfo says: colours, line drawing, mouse
//   terminal_query.h     asking the terminal whether it answers as xterm does
//   terminal_output.h    writes that never block, on the terminal opened once more
//   terminal_tty.h       raw mode, mouse reporting, handing the terminal back
//   terminal_drain.h     reading away what is still on its way at the end
//   terminal_signals.h   signals through a self-pipe, the last-moment restore
//   terminal_wait.h      the monotonic clock and waiting in poll() until a deadline
//   input_decoder.h      terminal bytes to PC key and mouse events
//                        (terminal_keys.h, mouse_reports.h, typed_text.h)
//   host_exec.h          replacing the process by a DOS emulator or the program
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/core/surface.h"
#include "services/sound/tone_player.h"
#include "services/terminal/input_decoder.h"
#include "services/terminal/terminal_output.h"
#include "services/terminal/terminal_renderer.h"
#include "services/terminal/terminal_signals.h"
#include "services/terminal/terminal_tty.h"

namespace keldar {

class TerminalSurface;

// The surface opened on the terminal, or the one-line cause why it could not be.
struct TerminalOpening {
  std::unique_ptr<TerminalSurface> surface;
  std::string error;
};

class TerminalSurface : public Surface {
 public:
  // Opens the surface on standard input and output, drawing in the locale's character set
  // and as the terminal's description says (colours unless NO_COLOR, the mouse where it
  // has one), with 50, 43, 25 or 24 rows: the most the terminal holds. No surface, and
  // the cause, when they are not a terminal or the terminal cannot place the cursor
  // (TERM=dumb); nothing has been sent to the terminal then. A terminal smaller than
  // 80 x 24 shows a notice until it is made large enough, and then the rows are chosen;
  // q or Escape at the notice throws SessionEnded(TerminalTooSmall), as a signal that ends
  // the program throws SessionEnded(Signal). after_first_screen (when given) runs once, as
  // soon as the first screen or notice is out: what the start need not do before it.
  static TerminalOpening Open(std::function<void()> after_first_screen = {});
  ~TerminalSurface() override;

  // Sends what is pending and gives the terminal back (idempotent), in about a second at
  // most even when the terminal takes nothing. The destructor does it.
  void Restore();

  VideoMemory& Memory() override { return memory_; }
  const VideoMemory& Memory() const override { return memory_; }
  bool HasMouse() const override { return tty_.Mouse(); }
  // While the terminal is too small for the grid, a notice shows instead and what the user
  // types is not delivered: q or Escape ends the session (SessionEnded(TerminalTooSmall)),
  // anything else is dropped, with one bell once the grid is back, and the wait returns
  // then, with nothing.
  std::vector<InputEvent> AwaitInput(Nanos deadline) override;
  // Renders and sends what was drawn; before the first screen is out the signals still
  // wait, and what the start left for later is not done yet.
  void Present() override { RenderAndFlush(); }
  Nanos Now() override;
  std::string ReplaceProcess(const std::string& host_path, const std::string& shown) override;
  void ReportStartFailure(const std::string& report) override;

 protected:
  void DoSleepUntil(Nanos when) override;
  void DoTone(double hertz, double ticks) override;
  // Rings at most once a tick, however many refusals come in one burst.
  void DoBell() override;

 private:
  // The caught signals that are acted on, and not by ending the program.
  struct CaughtSignals {
    bool stop_asked = false;
    bool resumed = false;
    bool resized = false;
  };

  TerminalSurface(std::unique_ptr<TerminalSignals> signals, const TerminalCharset& charset,
                  Palette palette, TypedText typed);

  void AskForMouse();
  void NoteAnswers(DeviceAnswers answers);
  void ChooseRows(int rows);
  std::vector<InputEvent> Decoded(std::vector<InputEvent> events);
  std::vector<InputEvent> Admitted(std::vector<InputEvent> events);
  InputInFlight InFlight() const;
  void CompleteStart();
  void Render();
  void RenderAndFlush();
  void Flush();
  void GiveBack();
  CaughtSignals TakeSignals();
  void ActOnSignals(CaughtSignals caught);
  void Remeasure();
  void Suspend();

  VideoMemory memory_;
  std::unique_ptr<TerminalSignals> signals_;
  TerminalOutput output_;
  TerminalTty tty_;
  TerminalRenderer renderer_;
  InputDecoder decoder_;
  // Keys typed before the first screen, while the terminal was asked about its kind.
  std::vector<InputEvent> typed_ahead_;
  // What the first screen did not wait for is done once it was out (CompleteStart): the
  // player is null until then.
  bool start_completed_ = false;
  std::function<void()> after_first_screen_;
  std::unique_ptr<TonePlayer> player_;
  // Bytes for the terminal; the first sent_ of them are written already.
  std::string out_;
  std::size_t sent_ = 0;
  // The rows of the grid are chosen once the terminal has room for one (ChooseRows); till
  // then nothing is rendered.
  bool rows_chosen_ = false;
  // While the terminal is too small its size is shown instead of the grid, and whether
  // anything was typed meanwhile is noted, for the bell once the grid is back.
  bool too_small_ = false;
  int small_rows_ = 0;
  int small_cols_ = 0;
  bool typed_while_small_ = false;
  bool bell_due_ = false;
  // What the end must still read away: a button's release, the answer owed; each until a
  // time of the monotonic clock (0: nothing).
  Nanos release_due_by_ = 0;
  Nanos answer_due_by_ = 0;
  bool restored_ = false;
  Nanos escape_deadline_ = 0;
  bool bell_rung_ = false;
  Nanos last_bell_ = 0;
};

}  // namespace keldar

// The surface on a real terminal: the grid is drawn with escape sequences (only what
// changed), keys and mouse reports are read from the terminal in raw mode, the clock is
// the monotonic clock, tones go to the best sound output, and a program start replaces
// the process. Every end gives the terminal back as it was, with the last screen standing.
//
//   terminal_renderer.h  only the changed cells, in terminal colours and UTF-8
//   terminal_tty.h       raw mode, mouse reporting, handing the terminal back
//   terminal_signals.h   signals through a self-pipe, the last-moment restore
//   input_decoder.h      terminal bytes to PC key and mouse events
//                        (terminal_keys.h, mouse_reports.h)
//   host_exec.h          replacing the process by a DOS emulator or the program
#pragma once

#include <memory>
#include <string>

#include "services/core/surface.h"
#include "services/sound/tone_player.h"
#include "services/terminal/input_decoder.h"
#include "services/terminal/terminal_renderer.h"
#include "services/terminal/terminal_signals.h"
#include "services/terminal/terminal_tty.h"

namespace keldar {

class TerminalSurface : public Surface {
 public:
  // Opens the surface on standard input and output. Null, with a one-line cause in error,
  // when they are not a terminal, the terminal cannot place the cursor (TERM=dumb) or it
  // is smaller than 80 x 25; nothing has been sent to the terminal then.
  static std::unique_ptr<TerminalSurface> Open(std::string& error);
  ~TerminalSurface() override;

  // Sends what is pending and gives the terminal back (idempotent). The destructor does it.
  void Restore();

  bool HasMouse() const override { return true; }
  void AwaitInput(Nanos deadline) override;
  Nanos Now() override;
  void SleepUntil(Nanos when) override;
  void Tone(double hertz, double ticks) override;
  void Bell() override;
  void ReplaceProcess(const std::string& host_path, std::string& report) override;
  void ReportStartFailure(const std::string& report) override;

 private:
  TerminalSurface(int rows, std::unique_ptr<TerminalSignals> signals);

  void RenderAndFlush();
  void Flush();
  void HandleSignals();
  void Remeasure();
  void Suspend();
  void DeliverAll(std::vector<InputEvent>& events);

  std::unique_ptr<TerminalSignals> signals_;
  TerminalTty tty_;
  TerminalRenderer renderer_;
  InputDecoder decoder_;
  std::unique_ptr<TonePlayer> player_;
  std::string out_;
  bool too_small_ = false;
  bool restored_ = false;
  Nanos escape_deadline_ = 0;
};

}  // namespace keldar

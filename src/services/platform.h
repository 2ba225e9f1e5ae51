// Machine services, the only code that reaches the platform. The program is handed one
// Platform, made at its entry over the surface it runs on:
//
//   platform.h       Platform: the screen, input, speaker, the directory worked on and the
//                    DOS file services over it, of a run
//   program_start.h  StartInPlace, another program started in keldar's place
//   core/            the surface interface (surface.h) and the services over it: video.h
//                    (cells, attributes, the cursor) and input.h (keys, the pointer,
//                    ticks, the insert state); what they are made of: the video memory
//                    a surface shows (video_memory.h) with its cell grid (cell_grid.h),
//                    input events (input_event.h), the end of a session
//                    (session_end.h), the clock (ticks.h), the PC's character set and keys
//                    (cp437.h, pc_keys.h) with the locale's text in it (locale_text.h)
//                    and names as messages show them in the locale's set (shown_text.h);
//                    and the slot tables with their sort (far_strings.h; the sort's
//                    radix path far_sort_radix.h), the surface without a terminal
//                    (headless_surface.h), the signals that end the program and their
//                    hold while a file is updated (ending_signals.h, signal_hold.h)
//   dos/             the directory worked on (held_directory.h), and the DOS file and
//                    directory services over its files (dos_files.h), reaching the host's
//                    files through host_files.h
//   sound/           warning tones (speaker.h) and the tone player with its back ends
//                    (tone_player.h)
//   terminal/        the surface on a real terminal (terminal_surface.h)
//
// core/ includes nothing of the others; dos/ and sound/ include core/ only; terminal/
// includes core/ and sound/. scripts/check-layers.sh keeps to it.
#pragma once

#include <utility>

#include "services/core/input.h"
#include "services/core/surface.h"
#include "services/core/video.h"
#include "services/dos/dos_files.h"
#include "services/dos/held_directory.h"
#include "services/dos/host_files.h"
#include "services/sound/speaker.h"

namespace keldar {

// One run's services over the surface it runs on. Whatever a service keeps for the whole
// run (the insert state, the search in progress, the directory worked on) lives in it.
class Platform {
 public:
  // The working directory, named by no one; the DOS services reach the host's own files.
  explicit Platform(Surface& surface)
      : Platform(surface, own_files_, DirectoryOpening::WorkingDirectory()) {}
  // The directory the entry opened; the DOS services reach the host's own files.
  Platform(Surface& surface, DirectoryOpening directory)
      : Platform(surface, own_files_, std::move(directory)) {}
  // The working directory; the DOS services reach the host through files, which must
  // outlive the platform.
  Platform(Surface& surface, HostFiles& files)
      : Platform(surface, files, DirectoryOpening::WorkingDirectory()) {}
  Platform(Surface& surface, HostFiles& files, DirectoryOpening opening)
      : surface(surface),
        video(surface),
        input(surface),
        speaker(surface),
        directory(files, std::move(opening)),
        dos(files, directory) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

 private:
  HostFiles own_files_;

 public:
  Surface& surface;
  Video video;
  Input input;
  Speaker speaker;
  // The directory worked on: its files, its DOS path for the screen, its name for messages.
  HeldDirectory directory;
  DosFiles dos;
};

}  // namespace keldar

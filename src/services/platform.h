// Machine services, the only code that reaches the platform. The program is handed one
// Platform, made at its entry over the surface it runs on:
//
//   platform.h       Platform: the screen, input, speaker and DOS file services of a run
//   program_start.h  StartInPlace, another program started in keldar's place
//   user_path.h      UserPath: a file of the working directory named as the user knows it
//   core/            the surface interface (surface.h) and the services over it: video.h
//                    (cells, attributes, the cursor) and input.h (keys, the pointer,
//                    ticks, the insert state); what they are made of: the video memory
//                    a surface shows (video_memory.h) with its cell grid (cell_grid.h),
//                    input events (input_event.h), the end of a session
//                    (session_end.h), the clock (ticks.h), the PC's character set and keys
//                    (cp437.h, pc_keys.h) with the locale's text in it (locale_text.h);
//                    and the slot tables with their sort (far_strings.h; the sort's
//                    radix path far_sort_radix.h), the surface without a terminal
//                    (headless_surface.h),
//                    the directory given at start (start_directory.h) and its name as the
//                    user gave it (given_directory.h), the signals that end the program and
//                    their hold while a file is updated (ending_signals.h, signal_hold.h)
//   dos/             DOS file and directory services over the Linux file system
//                    (dos_files.h), reaching the host's files through host_files.h
//   sound/           warning tones (speaker.h) and the tone player with its back ends
//                    (tone_player.h)
//   terminal/        the surface on a real terminal (terminal_surface.h)
//
// core/ includes nothing of the others; dos/ and sound/ include core/ only; terminal/
// includes core/ and sound/. scripts/check-layers.sh keeps to it.
#pragma once

#include "services/core/given_directory.h"
#include "services/core/input.h"
#include "services/core/surface.h"
#include "services/core/video.h"
#include "services/dos/dos_files.h"
#include "services/dos/host_files.h"
#include "services/sound/speaker.h"

namespace keldar {

// One run's services over the surface it runs on. Whatever a service keeps for the whole
// run (the insert state, the search in progress, the start directory) lives in it.
class Platform {
 public:
  // The DOS services reach the host's own files.
  explicit Platform(Surface& surface) : Platform(surface, own_files_) {}
  // The DOS services reach the host through files, which must outlive the platform.
  Platform(Surface& surface, HostFiles& files)
      : surface(surface), video(surface), input(surface), speaker(surface), dos(files) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

 private:
  HostFiles own_files_;

 public:
  Surface& surface;
  Video video;
  Input input;
  Speaker speaker;
  DosFiles dos;
  // The directory worked on as the command line named it, for the paths of messages; the
  // entry sets it.
  GivenDirectory given_dir;
};

}  // namespace keldar

// Machine services: the one place where keldar reaches the platform.
//
//   surface.h          the cell grid, input, clock, speaker and program start of a back end
//   terminal_surface.h the back end on a real terminal, built from
//     terminal_renderer.h  only the changed cells, in terminal colours and UTF-8
//     terminal_tty.h       raw mode, mouse reporting, handing the terminal back
//     terminal_signals.h   signals through a self-pipe, the last-moment restore
//     input_decoder.h      terminal bytes to PC key and mouse events
//                          (terminal_keys.h, mouse_reports.h)
//     tone_player.h        tones by ALSA, the console or the bell
//                          (square_wave.h, alsa_tone.h, console_tone.h, bell_tone.h)
//     host_exec.h          replacing the process by a DOS emulator or the program
//   memory_surface.h   the back end in memory, for tests
//   video.h            attribute bytes, text, attribute painting, rectangle copies, cursor
//   input.h            key and mouse events, the mouse pointer, timer ticks, insert toggle
//   speaker.h          warning tones and the bell
//   dos_files.h        DOS file and directory services over the Linux file system
//                      (dos_names.h: resolution, 8.3 names, wildcards, error numbers)
//   far_strings.h      tables of fixed-length texts, their sort, trimming and fields
//   program_start.h    starting another program in place of keldar
//   cp437.h, pc_keys.h the PC's character set and keyboard codes
//   ticks.h            the clock tick of every wait and tone
#pragma once

#include "services/cp437.h"
#include "services/dos_files.h"
#include "services/far_strings.h"
#include "services/input.h"
#include "services/pc_keys.h"
#include "services/program_start.h"
#include "services/speaker.h"
#include "services/surface.h"
#include "services/ticks.h"
#include "services/video.h"

// Application flow: the program entry, the title screen, the configuration discovery, the
// current-settings panel and the main menu with the run prompt; the command line and the
// modes that work without the screen.
//
//   main_program.h     RunKeldar, MainProgram, DrawTitleBar: the entry (on a platform, or on
//                      a surface with the host's files) and the title screen
//   program_values.h   the values the whole program shares, handed from screen to screen
//   discovery.h        DiscoverConfiguration: the test for CONFIG.AD1 and the path window
//   settings_panel.h   ShowCurrentSettings, SaveScreen, RestoreScreen
//   main_menu.h        MainMenu, its outcome, and the run prompt
//   command_line.h     the arguments read into a mode, a directory and values; --help text
//   keldar_command.h   RunCommandLine: what the command line asks for, on its directory
//   script_modes.h     --show, --load, --set, --list and --check, without the screen
//                      (directory_listing.cpp: --list; directory_checks.cpp: --check)
//   settings_report.h  the panel's content as text and as JSON, and a change's fields
//   record_settings.h  the record's settings as whole numbers, and what LOAD writes
//   directory_glance.h what --list and --check look at: the record and the sceneries
//   record_hint.h      which directory lacked CONFIG.AD1, and which below it hold one
//   json_text.h        JSON strings of code page 437 text and of the system's text
//   main.cpp           the executable: its command line, the program on its terminal
#pragma once

namespace keldar {

class Platform;
class Surface;
class Video;

// Runs the whole program on a platform, as one process run would, and returns its exit
// status. A successful start of the simulator on a surface that cannot replace the
// process gives 0. SessionEnded for any other reason propagates to the caller.
int RunKeldar(Platform& platform);
// The same on a platform over the surface, with the host's own files.
int RunKeldar(Surface& surface);

// Runs the screens from the title to the end and returns the exit status.

int MainProgram(Platform& platform);

// Paints the lattice over every row and the banner line on the last row.
void DrawTitleBar(Video& video);

}  // namespace keldar

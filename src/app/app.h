// Application flow: the program entry, the title screen, the configuration discovery, the
// current-settings panel and the main menu with the run prompt.
//
//   main_program.h     RunKeldar, MainProgram, DrawTitleBar
//   discovery.h        DiscoverConfiguration: DirPath and the test for CONFIG.AD1
//   settings_panel.h   ShowCurrentSettings, SaveScreen, RestoreScreen
//   main_menu.h        MainMenu and the run prompt
//   program_values.h   the values the whole program shares
//   text_format.h      CenterText and numbers as text
#pragma once

#include "app/discovery.h"
#include "app/main_menu.h"
#include "app/main_program.h"
#include "app/program_values.h"
#include "app/settings_panel.h"
#include "app/text_format.h"

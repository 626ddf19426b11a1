#pragma once
#include <string>

#include "norvane/os/storage.h"
#include "tests/norvane/temp_folder.h"

// A temporary program folder, with its content folder "base/", for the length of a test; the
// previous program folder comes back afterwards.
struct program_folder : temp_folder {
  std::string previous;

  program_folder() : previous(system_storage::get_program_directory()) {
    system_storage::establish_program_filepath((path + "glimmerkin").c_str());
    system_storage::set_content_filepath("base/");
  }
  ~program_folder() {
    system_storage::establish_program_filepath((previous + "glimmerkin").c_str());
    system_storage::set_content_filepath("base/");
  }
};

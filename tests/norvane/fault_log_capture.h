#pragma once

#include <string>
#include <vector>

#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"
#include "os/files.h"
#include "tests/norvane/temp_folder.h"

// Turns the fault log on, writing into a temporary program folder, for as long as it lives.
struct fault_log_capture {
  temp_folder dir;

  fault_log_capture() {
    system_storage::establish_program_filepath((dir.path + "glimmerkin").c_str());
    app_fault_filepath[0] = 0;
    error_size = error_it = input_records = 0;
    warning_rewrote_frame = records_waiting_for_frame = false;
    troubleshoot_enabled = 1;
    reset_troubleshooting_file_and_append_errors(true);
  }
  ~fault_log_capture() {
    if (app_fault_file_pointer >= 0) os::file_close(app_fault_file_pointer);
    app_fault_file_pointer = -1;
    troubleshoot_enabled = 0;
    error_size = error_it = input_records = 0;
    app_fault_filepath[0] = 0;
  }
  std::string log() const { return read_whole(dir / "App_Fault.log"); }
  // The trace codes in the order they were recorded, as the log writes them: "\t" and six hex digits
  // of module, number and count.
  std::vector<std::string> trace_codes() const {
    const std::string text = log();
    std::vector<std::string> codes;
    size_t at = text.find("Trace Info:\n");
    while (at != std::string::npos && (at = text.find('\t', at)) != std::string::npos) {
      codes.push_back(text.substr(at + 1, 6));
      at += 7;
    }
    return codes;
  }
};

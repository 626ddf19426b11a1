#pragma once
#include <string>
#include <vector>

#include "os/files.h"

// Everything the game reads or writes on disk: the folder layout beside the program, whole-file reads
// and writes, folders and locks. Operations return 0 or the system error number after an "ERROR\t" line.
struct system_storage {
  // The program folder from the running program file; the second form takes the program file's path
  // from the caller (a Windows-style path is accepted: its backslashes become slashes).
  static void establish_program_filepath();
  static void establish_program_filepath(const char* program_file);
  static void set_content_filepath(const char* content);

  static const char* get_program_directory();
  static const char* get_content_directory();
  static const char* get_maps_directory();
  static const char* get_tilesets_directory();
  static const char* get_battle_backgrounds_directory();
  // dir + file with the slashes fixed, in one shared buffer that each call overwrites.
  static const char* make_system_path(const char* dir, const char* file);

  // Reads the whole file into buf, which holds capacity bytes: the file may have at most capacity - 1
  // bytes, a zero byte follows them. A larger file is refused (EFBIG) without touching buf.
  static int open_binary_file(char* buf, int capacity, const char* path, int& size);
  // The same, ignoring errors: buf then holds an empty text. Returns 0.
  static int open_file(char* buf, int capacity, const char* path);
  static long long get_file_size(const char* path);

  // Replace the whole file: the data goes to a new file beside it, which then takes its name, so a
  // crash mid-write leaves the old file whole. Missing folders are created; the target is locked meanwhile.
  static int write_file(const char* path, const char* text, unsigned mode = os::file_mode_shared);
  static int write_file_binary(const char* path, const char* data, int size);
  static int write_file_binary(const char* path, const char* data, int size, unsigned mode);
  // Appends size bytes, creating the file (mode bits 0644 unless given); 1 when it cannot be opened.
  static int fast_write_file_binary(const char* path, const char* data, int size,
                                    unsigned mode = os::file_mode_shared);
  static int check_if_file_exist(const char* name);

  static int check_if_directory_exist(const char* path);
  // Removes the folder with everything in it and returns 1; an empty path or the root (slashes
  // alone) is refused with EINVAL and nothing is touched.
  static int clear_directory(const char* path);
  static std::vector<std::string> get_files_in_directory(const char* path);
  static void get_all_files_in_directory_recursion(std::vector<std::string>& list);

  // Whole-file lock against other processes; 0, or -1 after a console line when it is refused.
  static int lock_file(int fd);
  static int unlock_file(int fd);
  // Creates every missing folder named by a prefix of path that ends in "/"; existing ones are fine.
  static int make_new_directories(const char* path, unsigned mode = os::dir_mode);
};

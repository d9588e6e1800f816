// Writing a whole file so that it is either replaced completely or left as it was: the data
// goes to a temporary file in the same directory, is flushed to the disk, and is renamed
// over the file.
#pragma once

#include <functional>
#include <string>

// True when path now holds exactly data. On failure the file at path is unchanged and no
// temporary file is left behind. An existing file keeps its permission bits (and, where
// allowed, its owner); a symbolic link is followed and its target replaced. With sync false
// the data is not flushed to the disk before the rename (for copies that can be made again,
// such as the backup; flush it later with syncfile).
bool writefile_atomic(const std::string& path, const std::string& data, bool sync = true);
// Flushes a file that is already written to the disk; false when it cannot.
bool syncfile(const std::string& path);

// The steps of writefile_atomic, for making one of them fail in tests.
enum class writestep { create, write, sync, close, rename };
// While a hook is set, each step asks it first; true makes that step fail as the system
// call would. Returns the old hook.
std::function<bool(writestep)> set_write_fault(std::function<bool(writestep)> hook);

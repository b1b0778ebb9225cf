#include "common/runtime_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>

namespace kestrin {
namespace {

// Relative to the program's folder, set by the build from the install layout.
constexpr std::string_view kModuleFolderFromProgram = KESTRIN_MODULE_FOLDER_FROM_PROGRAM;

// dlerror's text begins with the path, which the failure names already.
std::string LoaderReason(const std::string& path) {
  const char* error = ::dlerror();
  std::string reason = error != nullptr ? error : "unknown error";
  if (reason.starts_with(path + ": ")) reason.erase(0, path.size() + 2);
  return reason;
}

}  // namespace

std::string ModulePathFor(std::string_view program_path, std::string_view file_name) {
  const std::filesystem::path program(program_path);
  return (program.parent_path() / kModuleFolderFromProgram / file_name).lexically_normal();
}

std::string ModulePath(std::string_view file_name) {
  char program[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  // Without /proc, the modules are looked for from the current folder.
  if (length <= 0) return ModulePathFor("./program", file_name);
  return ModulePathFor(std::string_view(program, static_cast<std::size_t>(length)), file_name);
}

std::variant<const void*, Failure> LoadModuleTable(const std::string& path, const char* entry_name,
                                                   int interface_version) {
  // Local: the module's copies of the libraries' symbols stay its own.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return FileFailure("load", path, LoaderReason(path));
  ::dlerror();
  void* symbol = ::dlsym(handle, entry_name);
  if (symbol == nullptr) {
    Failure failure = FileFailure("load", path, LoaderReason(path));
    ::dlclose(handle);
    return failure;
  }
  const auto entry = reinterpret_cast<ModuleEntry>(symbol);
  const void* table = entry(interface_version);
  if (table == nullptr) {
    ::dlclose(handle);
    return FileFailure("load", path, "the module belongs to another version of kestrin");
  }
  // Never closed: the objects it makes live on in the program.
  return table;
}

}  // namespace kestrin

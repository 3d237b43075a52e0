#include "app/wayland_decorations.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#include <cstdlib>

#if defined(QUILORA_SHM_BUFFER_INTEGRATION)
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>
#endif

namespace app {
namespace {

#if defined(QUILORA_SHM_BUFFER_INTEGRATION)
// The module with the shared-memory integration, found beside the program
// (in the build) or in its library folder (installed); nothing without it.
void* LoadWaylandModule() {
  std::array<char, 4096> self{};
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length <= 0) return nullptr;
  std::string folder(self.data(), static_cast<std::size_t>(length));
  folder.erase(folder.rfind('/') + 1);
  for (const char* where : {"", QUILORA_MODULE_FROM_BIN "/"}) {
    const std::string path = folder + where + QUILORA_WAYLAND_MODULE;
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
  }
  return nullptr;
}
#endif

}  // namespace

void ChooseWaylandTitleBar(const DisplayCheck& check) {
#if defined(QUILORA_SHM_BUFFER_INTEGRATION)
  if (!check.wayland) return;
  if (check.compositorDrawsTitleBars) setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 0);
  if (std::getenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) return;
  // The plugin knows the Qt it was built with only.
  const QVersionNumber running = QLibraryInfo::version();
  if (running.majorVersion() != QT_VERSION_MAJOR || running.minorVersion() != QT_VERSION_MINOR) {
    return;
  }
  void* module = LoadWaylandModule();
  using Entry = void (*)();
  const auto entry =
      module ? reinterpret_cast<Entry>(dlsym(module, kShmBufferIntegrationEntry)) : nullptr;
  if (!entry) return;  // Qt's own integration, then
  entry();
  setenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", kShmBufferIntegration, 0);
#else
  (void)check;
#endif
}

}  // namespace app

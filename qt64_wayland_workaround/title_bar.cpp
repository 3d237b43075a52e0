#include "qt64_wayland_workaround/title_bar.h"

#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QVersionNumber>
#include <cstdlib>

#if defined(QUILORA_SHM_BUFFER_INTEGRATION)
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>

#include "module_names.h"
#endif

namespace qt64wayland {
namespace {

#if defined(QUILORA_SHM_BUFFER_INTEGRATION)
// Which title bar and buffer integration the program chose on Wayland, and
// why it fell back where it did; silent unless asked for
// (QT_LOGGING_RULES="quilora.wayland.info=true").
Q_LOGGING_CATEGORY(lcWayland, "quilora.wayland", QtWarningMsg)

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

void ChooseWaylandTitleBar(bool compositorDrawsTitleBars) {
#if defined(QUILORA_SHM_BUFFER_INTEGRATION)
  if (compositorDrawsTitleBars) {
    qCInfo(lcWayland, "the compositor offers to draw title bars: Qt draws none");
    setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 0);
  }
  if (std::getenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
    qCInfo(lcWayland, "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION is set: the integration it names");
    return;
  }
  // The plugin knows the Qt it was built with only.
  const QVersionNumber running = QLibraryInfo::version();
  if (running.majorVersion() != QT_VERSION_MAJOR || running.minorVersion() != QT_VERSION_MINOR) {
    qCInfo(lcWayland, "Qt %s runs, the shared-memory integration is made for %s: Qt's own",
           qPrintable(running.toString()), QT_VERSION_STR);
    return;
  }
  void* module = LoadWaylandModule();
  using Entry = void (*)();
  const auto entry =
      module ? reinterpret_cast<Entry>(dlsym(module, kShmBufferIntegrationEntry)) : nullptr;
  if (!entry) {
    qCInfo(lcWayland, "%s: Qt's own integration",
           module ? "the module has no entry" : "no " QUILORA_WAYLAND_MODULE " beside the program");
    return;
  }
  entry();
  setenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", kShmBufferIntegration, 0);
  qCInfo(lcWayland, "the shared-memory buffer integration (%s)", kShmBufferIntegration);
#else
  (void)compositorDrawsTitleBars;
#endif
}

}  // namespace qt64wayland

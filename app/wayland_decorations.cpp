#include "app/wayland_decorations.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#include <cstdlib>

namespace app {

void ChooseWaylandTitleBar(const DisplayCheck& check) {
#if defined(QUILORA_SHM_BUFFER_INTEGRATION)
  if (!check.wayland) return;
  if (check.compositorDrawsTitleBars) setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 0);
  // The plugin knows the Qt it was built with only.
  const QVersionNumber running = QLibraryInfo::version();
  if (running.majorVersion() == QT_VERSION_MAJOR && running.minorVersion() == QT_VERSION_MINOR) {
    setenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", kShmBufferIntegration, 0);
  }
#else
  (void)check;
#endif
}

}  // namespace app

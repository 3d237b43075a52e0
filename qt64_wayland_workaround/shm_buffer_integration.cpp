#include "shm_buffer_integration.h"

#include "module_names.h"

namespace {

// Windows that draw with the CPU only: no GL window, no GL context.
class ShmBufferIntegration final : public QtWaylandClient::QWaylandClientBufferIntegration {
 public:
  void initialize(QtWaylandClient::QWaylandDisplay*) override {}
  bool isValid() const override { return true; }
  bool supportsThreadedOpenGL() const override { return false; }
  // The title bar is drawn with the window's own shared-memory buffer.
  bool supportsWindowDecoration() const override { return true; }
  QtWaylandClient::QWaylandWindow* createEglWindow(QWindow*) override { return nullptr; }
  QPlatformOpenGLContext* createPlatformOpenGLContext(const QSurfaceFormat&,
                                                      QPlatformOpenGLContext*) const override {
    return nullptr;
  }
  void* nativeResource(NativeResource) override { return nullptr; }
  void* nativeResourceForContext(NativeResource, QPlatformOpenGLContext*) override {
    return nullptr;
  }
};

}  // namespace

QtWaylandClient::QWaylandClientBufferIntegration* ShmBufferIntegrationPlugin::create(
    const QString& key, const QStringList&) {
  return key == QLatin1String(qt64wayland::kShmBufferIntegration) ? new ShmBufferIntegration
                                                                  : nullptr;
}

// What moc makes of the class, compiled as a static plugin.
extern const QStaticPlugin qt_static_plugin_ShmBufferIntegrationPlugin();

void quilora_register_shm_buffer_integration() {
  qRegisterStaticPluginFunction(qt_static_plugin_ShmBufferIntegrationPlugin());
}

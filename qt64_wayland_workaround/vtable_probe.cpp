// A class derived from each class that the program declares of Qt's Wayland
// client library, overriding only what the declarations make pure: built
// as a module of its own, its vtables show where the declarations put each
// virtual function, for check_vtables.py to hold against the library's.
// It is never loaded.
#include "qt_wayland_client.h"

class ProbeIntegration final : public QtWaylandClient::QWaylandClientBufferIntegration {
 public:
  void initialize(QtWaylandClient::QWaylandDisplay*) override {}
  QtWaylandClient::QWaylandWindow* createEglWindow(QWindow*) override { return nullptr; }
  QPlatformOpenGLContext* createPlatformOpenGLContext(const QSurfaceFormat&,
                                                      QPlatformOpenGLContext*) const override {
    return nullptr;
  }
};

class ProbePlugin final : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin {
 public:
  QtWaylandClient::QWaylandClientBufferIntegration* create(const QString&,
                                                           const QStringList&) override {
    return nullptr;
  }
};

// Makes the vtables be emitted.
extern "C" Q_DECL_EXPORT void quilora_vtable_probe(void** made) {
  made[0] = new ProbeIntegration;
  made[1] = new ProbePlugin;
}

// The two classes of Qt 6.4's Wayland client library that a client buffer
// integration plugin derives from. Debian ships no private headers of
// QtWaylandClient, so they are declared here from Qt 6.4's own
// qwaylandclientbufferintegration_p.h and
// qwaylandclientbufferintegrationplugin_p.h (qtwayland's
// src/client/hardwareintegration), as the library exports them: the virtual
// functions in the order of its vtables. The test qt_wayland_vtables holds
// them against the installed library (CMakeLists.txt here says how to run
// it by hand). Other Qt versions may differ, so the program selects the
// plugin only when it runs on the Qt it was built with.
#pragma once

#include <QObject>
#include <QtGlobal>

static_assert(QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0),
              "declared as Qt 6.4 has them");

class QPlatformOpenGLContext;
class QSurfaceFormat;
class QWindow;

namespace QtWaylandClient {

class QWaylandDisplay;
class QWaylandWindow;

class Q_DECL_IMPORT QWaylandClientBufferIntegration {
 public:
  enum NativeResource { EglDisplay, EglConfig, EglContext };

  QWaylandClientBufferIntegration();
  virtual ~QWaylandClientBufferIntegration();
  virtual void initialize(QWaylandDisplay* display) = 0;
  virtual bool isValid() const;
  virtual bool supportsThreadedOpenGL() const;
  virtual bool supportsWindowDecoration() const;
  virtual QWaylandWindow* createEglWindow(QWindow* window) = 0;
  virtual QPlatformOpenGLContext* createPlatformOpenGLContext(
      const QSurfaceFormat& format, QPlatformOpenGLContext* share) const = 0;
  virtual void* nativeResource(NativeResource resource);
  virtual void* nativeResourceForContext(NativeResource resource, QPlatformOpenGLContext* context);
};

// Q_OBJECT spelt out: its meta-object lives in the library, so moc must not
// make another.
class Q_DECL_IMPORT QWaylandClientBufferIntegrationPlugin : public QObject {
 public:
  static const QMetaObject staticMetaObject;
  const QMetaObject* metaObject() const override;
  void* qt_metacast(const char* name) override;
  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

  explicit QWaylandClientBufferIntegrationPlugin(QObject* parent = nullptr);
  ~QWaylandClientBufferIntegrationPlugin() override;
  virtual QWaylandClientBufferIntegration* create(const QString& key,
                                                  const QStringList& parameters) = 0;
};

}  // namespace QtWaylandClient

// A client buffer integration for Qt's Wayland plugin that knows shared
// memory only. Qt 6.4 draws its own title bar (where the compositor leaves
// it to clients: GNOME, Weston) only when a buffer integration says it may,
// and its default one loads Mesa's EGL, the GL driver and LLVM just to say
// so. The window draws with the CPU into shared memory whichever integration
// is loaded; this one loads nothing. It is a static plugin in a module of
// the program's own (quilora-wayland.so), which the program loads and
// registers only when it opens its window on Wayland, so that on X11 Qt's
// Wayland client library stays unloaded: qt64wayland::ChooseWaylandTitleBar().
#pragma once

#include <QtPlugin>

// The module's one entry: registers the plugin with Qt as a static one.
extern "C" Q_DECL_EXPORT void quilora_register_shm_buffer_integration();

#include "qt_wayland_client.h"

// Outside any namespace: Q_IMPORT_PLUGIN names it by its bare name.
class ShmBufferIntegrationPlugin : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(
      IID "org.qt-project.Qt.WaylandClient.QWaylandClientBufferIntegrationFactoryInterface.5.3" FILE
          "shm_buffer_integration.json")

 public:
  QtWaylandClient::QWaylandClientBufferIntegration* create(const QString& key,
                                                           const QStringList& parameters) override;
};

// How the program finds the shared-memory integration in its module, and how
// Qt's Wayland plugin is told to take it.
#pragma once

namespace qt64wayland {

// The integration's key, as its plugin's metadata has it
// (shm_buffer_integration.json) and QT_WAYLAND_CLIENT_BUFFER_INTEGRATION names it.
inline constexpr const char* kShmBufferIntegration = "quilora-shm";
// The module's one C entry, which registers the plugin with Qt.
inline constexpr const char* kShmBufferIntegrationEntry = "quilora_register_shm_buffer_integration";

}  // namespace qt64wayland

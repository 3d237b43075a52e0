#include "assets/assets.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must stand outside any namespace; calling it keeps the
// resources of this static library from being dropped by the linker.
void InitQuiloraAssets() { Q_INIT_RESOURCE(quilora_assets); }

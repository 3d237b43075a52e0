// Registers the banner and icon resources compiled into the program.
#pragma once

void InitQuiloraAssets();

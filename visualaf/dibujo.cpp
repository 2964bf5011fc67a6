// Rendering of states and transitions on a device context.
#include "visualaf/visualaf.h"

void CVisualEstado::Draw(CDC*) {}

void CVisualTransicion::Draw(CDC*) {}

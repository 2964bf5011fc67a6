#include "docs/maquina.h"

CReglaPila::CReglaPila() = default;
CReglaPila::~CReglaPila() = default;

// The sizes of a drawn state, shared by the layout and the rendering. This
// header is internal to visualaf/ and is not installed.
#ifndef TRAMORA_VISUALAF_MEDIDAS_H_
#define TRAMORA_VISUALAF_MEDIDAS_H_

constexpr int kRadio = 15;       // of a state's circle
constexpr int kRadioFinal = 18;  // of a final state's outer ring

#endif  // TRAMORA_VISUALAF_MEDIDAS_H_

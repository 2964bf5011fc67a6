// Helpers of the engine tests: definitions from text and from automata, and
// runs on words written as text.
#ifndef TRAMORA_TESTS_MOTOR_MAQUINAS_H_
#define TRAMORA_TESTS_MOTOR_MAQUINAS_H_

#include <string>
#include <vector>

#include "motor/motor.h"
#include "plataforma/listas.h"

class CVisualAF;

namespace prueba {

// One entry per line, each keeping its line feed.
void Definicion(const std::string& texto, CStringList* definicion);
// Reads the definition that the text holds (one entry per line) into *m;
// false with *error (when given) as LeerDefinicion says.
bool LeerTexto(const std::string& texto, CMaquinaMotor* m,
               CString* error = nullptr);
// The definition of a finite automaton as the processor writes it: states
// in list order, one entry per label, "€" for an empty one.
void DefinicionDeAutomata(CVisualAF* a, CStringList* definicion);
// The symbols of a word, one per character ("" the empty word).
std::vector<int> Simbolos(CMaquinaMotor* m, const std::string& palabra);

}  // namespace prueba

#endif  // TRAMORA_TESTS_MOTOR_MAQUINAS_H_

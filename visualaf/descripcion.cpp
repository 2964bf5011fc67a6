// The visual automaton's textual description, its dump and its saving as a
// finite-automaton file, and the choice of that file's name. This file's
// external interface is CVisualAF::EscribirDescripcion, Mostrar, Grabar,
// GrabarDescripcion and the file-name dialogs declared in visualaf/visualaf.h.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "plataforma/archivo.h"
#include "plataforma/dialogo.h"
#include "plataforma/escritura.h"
#include "plataforma/traza.h"
#include "visualaf/visualaf.h"

namespace {

CString SiNo(int bandera) { return bandera ? "Si" : "No"; }

// Numbers as "%d" writes them, without going through printf: the
// description has a dozen of them per transition.
CString Numero(const char* rotulo, int n) {
  std::string r(rotulo);
  r += std::to_string(n);
  return CString(std::move(r));
}

CString Punto(const char* rotulo, CPoint p) {
  std::string r(rotulo);
  r += ": (";
  r += std::to_string(p.x);
  r += ", ";
  r += std::to_string(p.y);
  r += ')';
  return CString(std::move(r));
}

// The description's lines in order, each handed to linea as it is made.
class CDescriptor {
 public:
  explicit CDescriptor(const std::function<void(const CString&)>& linea)
      : linea_(linea) {}

  void Automata(CVisualAF* a) {
    Encabezado(a);
    Add("Descripci\xF3n de estados:");
    for (void* p : *a->GetEstados()) Estado(static_cast<CVisualEstado*>(p));
    Add("Descripci\xF3n de Transiciones:");
    for (void* p : *a->GetTransiciones())
      Transicion(static_cast<CVisualTransicion*>(p));
    Add("Alfabeto reconocido:");
    for (const CString& simbolo : *a->GetAlfabeto()) Add(simbolo);
    Add("Alfabeto traducci\xF3n: ");
  }

 private:
  void Encabezado(CVisualAF* a) {
    Add("Tipo: Finito");
    Add(Numero("Estados: ", a->GetEstados()->GetCount()));
    Add(Numero("Transiciones: ", a->GetTransiciones()->GetCount()));
    Add("Es traductor: No");
    Add(Numero("Tama\xF1o alfabeto: ", a->GetAlfabeto()->GetCount()));
    Add("Tama\xF1o alfabeto traducci\xF3n: 0");
  }

  void Estado(CVisualEstado* e) {
    Add(Numero("\tId: ", e->id));
    Add("\tNombre: " + e->nombre);
    Add("\tInicial: " + SiNo(e->esInicial));
    Add("\tFinal: " + SiNo(e->esFinal));
    Add("\tDescripci\xF3n visual:");
    Add(Punto("\t\tPosici\xF3n", e->posicion));
  }

  void Transicion(CVisualTransicion* t) {
    Add(Numero("Transici\xF3n: ", t->id));
    Add(Numero("\tId.Origen: ", t->idOrigen));
    Add(Numero("\tId.Destino: ", t->idDestino));
    Add(Numero("\tEtiquetas: ", t->etiquetas.GetCount()));
    int i = 0;
    for (const CString& etiqueta : t->etiquetas)
      Add(Numero("\t\tEtiqueta ", i++) + ": " + etiqueta);
    Add("\tTraduccion: 0");
    Add(Punto("\t\tPosici\xF3n", t->posicionDescriptor));
    Add("\tDescripci\xF3n Visual:");
    Add(Punto("\t\tConector origen", t->conectorOrigen));
    Add(Punto("\t\tConector destino", t->conectorDestino));
    if (t->esDirecta) {
      Add("\t\tEs directa: Si");
      return;
    }
    Add("\t\tEs directa: No");
    Add(Punto("\t\tBezier Origen", t->bezierOrigen));
    Add(Punto("\t\tBezier Destino", t->bezierDestino));
  }

  void Add(const CString& linea) { linea_(linea); }

  const std::function<void(const CString&)>& linea_;
};

// Writes the lines that escribir hands out, each followed by a line feed.
void GrabarLineas(
    CEscrituraSegura* escritura,
    const std::function<void(const std::function<void(const CString&)>&)>&
        escribir) {
  try {
    CArchive ar(escritura->Archivo(), CArchive::store, 4096);
    escribir([&](const CString& linea) {
      ar.WriteString(linea);
      ar.WriteString("\n");
    });
    ar.Close();
  } catch (CFileException* e) {
    e->m_strFileName = escritura->Destino();
    throw;
  }
}

}  // namespace

void CVisualAF::EscribirDescripcion() { EscribirAutomataVisual(); }

void CVisualAF::EscribirDescripcion(
    const std::function<void(const CString&)>& linea) {
  CDescriptor(linea).Automata(this);
}

void CVisualAF::EscribirAutomataVisual() {
  resultado.RemoveAll();
  EscribirDescripcion([this](const CString& linea) { Add(linea); });
}

void CVisualAF::Mostrar() {
  for (const CString& linea : resultado) TrazaTexto(linea + "\n");
}

// The lines go to a fresh file beside the target, which replaces the target
// only once every line was written.
void CVisualAF::Grabar(CString ruta) {
  CEscrituraSegura escritura(ruta);
  Grabar(&escritura);
  escritura.Confirmar();
}

void CVisualAF::Grabar(CEscrituraSegura* escritura) {
  GrabarLineas(escritura, [this](const auto& linea) {
    for (const CString& l : resultado) linea(l);
  });
}

void CVisualAF::GrabarDescripcion(CString ruta) {
  CEscrituraSegura escritura(ruta);
  GrabarDescripcion(&escritura);
  escritura.Confirmar();
}

void CVisualAF::GrabarDescripcion(CEscrituraSegura* escritura) {
  GrabarLineas(escritura,
               [this](const auto& linea) { EscribirDescripcion(linea); });
}

CString CVisualAF::NombreArchivoDialogo(CString descripcion,
                                        CString extension) {
  CString filtro = descripcion;
  filtro += '\0';
  filtro += '*';
  filtro += extension;
  filtro += '\0';
  filtro += '\0';
  std::optional<CString> ruta = ElegirArchivo(filtro);
  if (!ruta) return CString();
  int n = extension.GetLength();
  if (ruta->GetLength() > n && ruta->Right(n) == extension) return *ruta;
  return *ruta + extension;
}

CString CVisualAF::NombreArchivoAutomataFinito() {
  return NombreArchivoDialogo("Automatas Finitos", ".QX");
}
